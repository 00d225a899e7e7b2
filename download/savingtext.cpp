#include "savingtext.h"

#include "databaseurl.h"

QString savingText(const DatabaseUrl &database)
{
    return database.backend == DatabaseUrl::Backend::Server ? QStringLiteral("正在保存到数据库服务器…")
                                                            : QStringLiteral("正在保存到数据库文件…");
}
