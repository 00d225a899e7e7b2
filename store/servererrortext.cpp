#include "servererrortext.h"

#include <QSqlError>
#include <QStringList>

static const QString loginRefusedText =
    QStringLiteral("密码错误或该用户不能登录：请检查地址中的用户名和 ~/.pgpass 中的密码，或请管理员检查该用户能否从这台工作站登录。");

// Whether the driver's or the server's words hold one of the phrases (UTF-8).
template <size_t Count>
static bool mentions(const QSqlError &error, const char *const (&phrases)[Count])
{
    const QString text = error.databaseText() + error.driverText();
    for (const char *phrase : phrases)
        if (text.contains(QString::fromUtf8(phrase)))
            return true;
    return false;
}

// libpq's words for a session that is gone; such a failure carries no SQLSTATE.
static bool connectionLost(const QSqlError &error)
{
    static const char *const phrases[] = {"server closed the connection unexpectedly", "no connection to the server",
                                          "could not receive data from server", "could not send data to server",
                                          "connection to server was lost", "SSL connection has been closed unexpectedly",
                                          // Under TLS a cut link reads as the TLS layer's end of file.
                                          "SSL SYSCALL error", "unexpected eof while reading"};
    return mentions(error, phrases);
}

// libpq's words when a new session got no answer within connect_timeout, as after the link to
// the server stalled; no SQLSTATE either.
static bool connectTimedOut(const QSqlError &error)
{
    return (error.databaseText() + error.driverText()).contains(QLatin1String("timeout expired"));
}

// libpq's or the server's words (and the server's Chinese ones) when the login itself is refused:
// a wrong password, none in ~/.pgpass, or a role or host that may not log in. Before a session
// exists there is no SQLSTATE.
static bool loginRefused(const QSqlError &error)
{
    static const char *const phrases[] = {"password authentication failed", "no password supplied",
                                          "no pg_hba.conf entry", "is not permitted to log in", "口令认证失败",
                                          "密码认证失败", "没有用于主机"};
    return mentions(error, phrases);
}

// libpq's words (and their translations) when no server answers at that address at all.
static bool connectRefused(const QSqlError &error)
{
    static const char *const phrases[] = {"Connection refused", "could not connect to server", "No route to host",
                                          "Network is unreachable", "could not translate host name",
                                          "拒绝连接", "没有到主机的路由", "网络不可达", "无法解析主机名"};
    return mentions(error, phrases);
}

// The server's words when it refuses a new session while stopping or starting; a refused
// connect carries no SQLSTATE either.
static bool serverRestarting(const QSqlError &error)
{
    static const char *const phrases[] = {"the database system is shutting down", "the database system is starting up",
                                          "the database system is in recovery mode"};
    return mentions(error, phrases);
}

// libpq's words (and, for a workstation in a Chinese locale, its translations) when a TLS
// connection is refused; OpenSSL's own words are never translated.
static QString tlsRefusal(const QSqlError &error)
{
    struct Cause {
        QStringList phrases;
        QString sentence;
    };
    // Searched from top to bottom, and the first phrase found decides the sentence, so a phrase
    // added here must not also occur in messages meant for a later entry.
    static const Cause causes[] = {
        {{QStringLiteral("does not match host name"), QStringLiteral("的服务器证书与主机名不匹配")},
         QStringLiteral("服务器的证书与地址中的主机名不符：请在地址中使用证书上写的服务器名称（不要用 IP 地址代替）。")},
        {{QStringLiteral("certificate verify failed")},
         QStringLiteral("无法核实服务器的证书：它不是由诊所的根证书签发的，或已过期。请检查 ~/.postgresql/root.crt"
                        "（或地址中 sslrootcert= 指定的文件）是否为诊所的根证书。")},
        {{QStringLiteral("server does not support SSL"), QStringLiteral("服务器不支持 SSL")},
         QStringLiteral("数据库服务器不支持加密连接（TLS），而地址要求加密。请管理员在服务器上开启 TLS。")},
        {{QStringLiteral("Either provide the file or change sslmode"), QStringLiteral("可以提供这个文件或者将sslmode"),
          QStringLiteral("可以提供该文件或者将sslmode")},
         QStringLiteral("找不到诊所的根证书：请把它放在 ~/.postgresql/root.crt，或在地址中用 sslrootcert= 指定。")},
        {{QStringLiteral("could not read root certificate file"), QStringLiteral("无法读取根证书文件")},
         QStringLiteral("无法读取诊所的根证书文件：请确认它是根证书（PEM 格式）且当前用户可以读取。")},
    };
    const QString text = error.databaseText() + error.driverText();
    for (const Cause &cause : causes)
        for (const QString &phrase : cause.phrases)
            if (text.contains(phrase))
                return cause.sentence;
    return {};
}

const QString linkLostText = QStringLiteral("与数据库服务器的连接断开了。请检查网络后再试。");

QString serverErrorText(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    if (code.isEmpty())
        if (const QString tls = tlsRefusal(error); !tls.isEmpty())
            return tls;
    if ((code.isEmpty() || code.startsWith(QLatin1String("28"))) && loginRefused(error))
        return loginRefusedText;
    if (code.isEmpty() && connectionLost(error))
        return linkLostText;
    if (code.isEmpty() && connectTimedOut(error))
        return QStringLiteral("数据库服务器没有回应（连接超时）。请检查网络后再试。");
    if (code.isEmpty() && serverRestarting(error))
        return QStringLiteral("数据库服务器正在关闭或重新启动。请稍后再试。");
    if (code.isEmpty() && connectRefused(error))
        return QStringLiteral("无法连接到数据库服务器：请检查地址中的服务器名称和端口、服务器是否在运行，以及网络是否连通。");
    if (code == QLatin1String("42501"))
        return QStringLiteral("数据库服务器拒绝了此操作：当前数据库用户没有这项权限。");
    if (code == QLatin1String("55P03"))
        return QStringLiteral("另一台工作站正在修改这台泵的记录，等待超时。请稍后再试。");
    if (code == QLatin1String("53100"))
        return QStringLiteral("数据库服务器的磁盘已满。");
    if (code == QLatin1String("3D000"))
        return QStringLiteral("数据库服务器上没有这个数据库。");
    if (code.startsWith(QLatin1String("28")))
        return loginRefusedText;
    if (code.startsWith(QLatin1String("57P")))
        return QStringLiteral("数据库服务器正在关闭或重新启动。请稍后再试。");
    if (code.startsWith(QLatin1String("08")))
        return linkLostText;
    return {};
}
