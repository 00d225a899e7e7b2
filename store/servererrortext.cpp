#include "servererrortext.h"

#include <QSqlError>

QString serverErrorText(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("42501"))
        return QStringLiteral("数据库服务器拒绝了此操作：当前数据库用户没有这项权限。");
    if (code == QLatin1String("55P03"))
        return QStringLiteral("另一台工作站正在修改这台泵的记录，等待超时。请稍后再试。");
    if (code == QLatin1String("53100"))
        return QStringLiteral("数据库服务器的磁盘已满。");
    if (code == QLatin1String("3D000"))
        return QStringLiteral("数据库服务器上没有这个数据库。");
    if (code.startsWith(QLatin1String("28")))
        return QStringLiteral("数据库服务器拒绝登录：用户名或密码不对（密码应写在 ~/.pgpass 中）。");
    if (code.startsWith(QLatin1String("57P")))
        return QStringLiteral("数据库服务器正在关闭或重新启动。请稍后再试。");
    if (code.startsWith(QLatin1String("08")))
        return QStringLiteral("与数据库服务器的连接断开了。请检查网络后再试。");
    return {};
}
