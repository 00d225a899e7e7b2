#include "databaseurl.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

static const QStringList sslModes = {QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                     QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
// The modes in which libpq checks the server's certificate against the root certificate.
static const QStringList verifyingModes = {QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
// A wait longer than this would look like a hang to the user.
static const int longestConnectTimeoutSeconds = 60;
// libpq's keepalive and TCP settings: a dropped server is noticed within about 5 s.
static const QString keepaliveOptions = QStringLiteral(
    "keepalives=1;keepalives_idle=5;keepalives_interval=2;keepalives_count=2;tcp_user_timeout=5000");

static DatabaseUrlParse refused(const QString &error)
{
    return {false, {}, error};
}

static DatabaseUrlParse passwordRefused()
{
    return refused(QStringLiteral("数据库地址中不能写密码。请把密码写入 ~/.pgpass（或 PGPASSFILE 指定的文件）、"
                                  "服务文件 pg_service.conf，或设置环境变量 PGPASSWORD，然后去掉地址中的密码。"));
}

// Names and values go into libpq's connection string as they are, so only plain ones pass. A
// control character, a noncharacter or the mark of bytes that were no UTF-8 cannot be part of the
// name meant.
static bool plainWord(const QString &text)
{
    for (const QChar c : text)
        if (c.isSpace() || c == QLatin1Char(';') || c == QLatin1Char('\'') || c == QLatin1Char('\\')
            || c == QLatin1Char('=') || c.category() == QChar::Other_Control || c.isNonCharacter()
            || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

// A certificate file's path goes into the connection string quoted, so blanks, quotes and
// backslashes are fine; QPSQL turns every ";" of its options into a blank, though, and a control
// character or a noncharacter cannot be part of a file name meant.
static bool plainPath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : path)
        if (c == QLatin1Char(';') || c.category() == QChar::Other_Control || c.isNonCharacter()
            || c == QChar::ReplacementCharacter)
            return false;
    return true;
}

// libpq's quoting of a value in its connection string.
static QString quotedOption(const QString &value)
{
    QString quoted = value;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A URL that is not valid cannot be asked for its password, so the message repeats only its
// scheme, host, port and path: no user part, no query.
static QString withoutUserOrQuery(const QString &text, qsizetype authorityStart)
{
    qsizetype end = authorityStart;
    while (end < text.size() && text.at(end) != QLatin1Char('/') && text.at(end) != QLatin1Char('?')
           && text.at(end) != QLatin1Char('#'))
        ++end;
    const qsizetype at = text.left(end).lastIndexOf(QLatin1Char('@'));
    qsizetype queryAt = end;
    while (queryAt < text.size() && text.at(queryAt) != QLatin1Char('?') && text.at(queryAt) != QLatin1Char('#'))
        ++queryAt;
    const qsizetype hostAt = at >= authorityStart ? at + 1 : authorityStart;
    return text.left(authorityStart) + text.mid(hostAt, queryAt - hostAt);
}

// libpq's connection keywords (libpq's own list, as of PostgreSQL 15).
static const QStringList libpqKeywords = {
    QStringLiteral("host"), QStringLiteral("hostaddr"), QStringLiteral("port"), QStringLiteral("dbname"),
    QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("passfile"), QStringLiteral("channel_binding"),
    QStringLiteral("connect_timeout"), QStringLiteral("client_encoding"), QStringLiteral("options"),
    QStringLiteral("application_name"), QStringLiteral("fallback_application_name"), QStringLiteral("keepalives"),
    QStringLiteral("keepalives_idle"), QStringLiteral("keepalives_interval"), QStringLiteral("keepalives_count"),
    QStringLiteral("tcp_user_timeout"), QStringLiteral("replication"), QStringLiteral("gssencmode"),
    QStringLiteral("sslmode"), QStringLiteral("requiressl"), QStringLiteral("sslcompression"), QStringLiteral("sslcert"),
    QStringLiteral("sslkey"), QStringLiteral("sslpassword"), QStringLiteral("sslrootcert"), QStringLiteral("sslcrl"),
    QStringLiteral("sslcrldir"), QStringLiteral("sslsni"), QStringLiteral("requirepeer"),
    QStringLiteral("ssl_min_protocol_version"), QStringLiteral("ssl_max_protocol_version"), QStringLiteral("krbsrvname"),
    QStringLiteral("gsslib"), QStringLiteral("service"), QStringLiteral("target_session_attrs")};

// The keywords of text when it is wholly libpq's "keyword=value ..." form (a value may be quoted
// with '...'); empty when it is anything else, such as a file that merely has "=" in its name.
static QStringList libpqKeywordsOf(const QString &text)
{
    QStringList keywords;
    qsizetype i = 0;
    const auto skipSpaces = [&] {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
    };
    skipSpaces();
    while (i < text.size()) {
        const qsizetype keyStart = i;
        while (i < text.size() && (text.at(i).isLetterOrNumber() || text.at(i) == QLatin1Char('_')))
            ++i;
        const QString keyword = text.mid(keyStart, i - keyStart).toLower();
        skipSpaces();
        if (!libpqKeywords.contains(keyword) || i >= text.size() || text.at(i) != QLatin1Char('='))
            return {};
        ++i;
        skipSpaces();
        if (i < text.size() && text.at(i) == QLatin1Char('\'')) {
            for (++i; i < text.size() && text.at(i) != QLatin1Char('\''); ++i)
                if (text.at(i) == QLatin1Char('\\'))
                    ++i;
            if (i >= text.size())
                return {};
            ++i;
        } else {
            while (i < text.size() && !text.at(i).isSpace())
                ++i;
        }
        keywords << keyword;
        skipSpaces();
    }
    return keywords;
}

// Never repeats the text: it may hold a password.
static DatabaseUrlParse libpqStringRefused(const QStringList &keywords)
{
    QString error = QStringLiteral("数据库地址是 libpq 的“关键字=值”连接参数，不是数据库文件名。"
                                   "请改用地址形式：postgresql://用户@主机:端口/数据库");
    if (keywords.contains(QStringLiteral("password")))
        error += QStringLiteral("。其中的密码不能写在地址里：请把密码写入 ~/.pgpass（或 PGPASSFILE 指定的文件）、"
                                "服务文件 pg_service.conf，或设置环境变量 PGPASSWORD");
    return refused(error);
}

static DatabaseUrlParse parseServerUrl(const QString &text, qsizetype authorityStart)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return refused(QStringLiteral("数据库地址“%1”格式不正确").arg(withoutUserOrQuery(text, authorityStart)));
    // "user:@host" carries an (empty) password field too, and so does an encoded ":", which libpq
    // would take as part of the name and the server's error would show.
    if (!url.password().isEmpty() || url.userInfo().contains(QLatin1Char(':'))
        || url.userName(QUrl::FullyDecoded).contains(QLatin1Char(':')))
        return passwordRefused();
    // Nothing is ever read from a fragment; one could only hide text from the reader.
    if (url.hasFragment())
        return refused(QStringLiteral("数据库地址中不能有“#”及其后的部分"));
    DatabaseUrl result;
    result.backend = DatabaseUrl::Backend::Server;
    result.path.clear();
    result.host = url.host();
    // Fully decoded: libpq takes names as they are, and "%25" or "%2F" kept encoded would name
    // another database than the one meant.
    result.user = url.userName(QUrl::FullyDecoded);
    result.port = url.port(0);
    if (url.port() == 0)
        return refused(QStringLiteral("数据库地址中的端口不正确"));
    result.database = url.path(QUrl::FullyDecoded).mid(1);
    if (result.database.contains(QLatin1Char('/')) || result.host.contains(QLatin1Char(','))
        || !plainWord(result.database) || !plainWord(result.user) || !plainWord(result.host))
        return refused(QStringLiteral("数据库地址“%1”格式不正确").arg(url.toDisplayString(QUrl::RemoveQuery)));
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[name, value] : items) {
        if (name == QLatin1String("password"))
            return passwordRefused();
        if (name == QLatin1String("sslmode")) {
            if (!sslModes.contains(value))
                return refused(QStringLiteral("sslmode 只能是 %1").arg(sslModes.join(QStringLiteral("、"))));
            result.sslMode = value;
        } else if (name == QLatin1String("sslrootcert")) {
            if (!plainPath(value))
                return refused(QStringLiteral("sslrootcert 应为根证书文件的完整路径（以 / 开头，不含“;”）"));
            result.sslRootCert = value;
        } else if (name == QLatin1String("connect_timeout")) {
            bool ok = false;
            result.connectTimeoutSeconds = value.toInt(&ok);
            if (!ok || result.connectTimeoutSeconds < 1 || result.connectTimeoutSeconds > longestConnectTimeoutSeconds)
                return refused(QStringLiteral("connect_timeout 应为 1 到 %1 之间的秒数").arg(longestConnectTimeoutSeconds));
        } else {
            return refused(QStringLiteral("数据库地址中的参数“%1”不受支持（可用：sslmode、sslrootcert、connect_timeout）").arg(name));
        }
    }
    // Under any other mode libpq would use the certificate quietly or not at all: the server would
    // look checked without being so.
    if (!result.sslRootCert.isEmpty() && !verifyingModes.contains(result.sslMode))
        return refused(QStringLiteral("使用 sslrootcert 时还须写 sslmode=verify-full（或 verify-ca），否则不会核对服务器的证书"));
    return {true, result, {}};
}

DatabaseUrlParse parseDatabaseUrl(const QString &given)
{
    const QString text = given.trimmed();
    if (text.isEmpty())
        return {true, {}, {}};
    for (const QString &scheme : {QStringLiteral("postgresql://"), QStringLiteral("postgres://")})
        if (text.startsWith(scheme, Qt::CaseInsensitive))
            return parseServerUrl(text, scheme.size());
    const QString sqlitePrefix = QStringLiteral("sqlite:");
    const QString path = text.startsWith(sqlitePrefix, Qt::CaseInsensitive) ? text.mid(sqlitePrefix.size()) : text;
    if (path.isEmpty())
        return refused(QStringLiteral("“sqlite:”之后缺少数据库文件的路径"));
    if (const QStringList keywords = libpqKeywordsOf(path); !keywords.isEmpty())
        return libpqStringRefused(keywords);
    DatabaseUrl result;
    result.path = path;
    return {true, result, {}};
}

QString DatabaseUrl::serverDescription() const
{
    const QString unset = QStringLiteral("（默认）");
    return QStringLiteral("主机 %1，端口 %2，数据库 %3")
        .arg(host.isEmpty() ? unset : host, port ? QString::number(port) : unset, database.isEmpty() ? unset : database);
}

QString DatabaseUrl::connectOptions() const
{
    QStringList options{QStringLiteral("connect_timeout=%1").arg(connectTimeoutSeconds), keepaliveOptions};
    if (!sslMode.isEmpty())
        options << QStringLiteral("sslmode=") + sslMode;
    if (!sslRootCert.isEmpty())
        options << QStringLiteral("sslrootcert=") + quotedOption(sslRootCert);
    return options.join(QLatin1Char(';'));
}

QString chosenDatabaseText(const QString &commandLine, const QString &environment, const QString &setting)
{
    for (const QString &text : {commandLine, environment, setting})
        if (!text.trimmed().isEmpty())
            return text.trimmed();
    return {};
}
