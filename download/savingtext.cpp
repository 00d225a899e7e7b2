#include "savingtext.h"

#include "pumpdatabase.h"

QString savingText()
{
    return PumpDatabase::configured().backend == DatabaseUrl::Backend::Server ? QStringLiteral("正在保存到数据库服务器…")
                                                                   : QStringLiteral("正在保存到数据库文件…");
}
