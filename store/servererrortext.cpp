#include "servererrortext.h"

#include <QSqlError>

// libpq's words for a session that is gone; such a failure carries no SQLSTATE.
static bool connectionLost(const QSqlError &error)
{
    static const char *const phrases[] = {"server closed the connection unexpectedly", "no connection to the server",
                                          "could not receive data from server", "could not send data to server",
                                          "connection to server was lost", "SSL connection has been closed unexpectedly"};
    const QString text = error.databaseText() + error.driverText();
    for (const char *phrase : phrases)
        if (text.contains(QLatin1String(phrase)))
            return true;
    return false;
}

// The server's words when it refuses a new session while stopping or starting; a refused
// connect carries no SQLSTATE either.
static bool serverRestarting(const QSqlError &error)
{
    static const char *const phrases[] = {"the database system is shutting down", "the database system is starting up",
                                          "the database system is in recovery mode"};
    const QString text = error.databaseText() + error.driverText();
    for (const char *phrase : phrases)
        if (text.contains(QLatin1String(phrase)))
            return true;
    return false;
}

QString serverErrorText(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code.isEmpty() && connectionLost(error))
        return QStringLiteral("与数据库服务器的连接断开了。请检查网络后再试。");
    if (code.isEmpty() && serverRestarting(error))
        return QStringLiteral("数据库服务器正在关闭或重新启动。请稍后再试。");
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
