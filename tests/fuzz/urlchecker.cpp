/*
 * Checks parseDatabaseUrl from the outside. checkDatabaseUrl parses the input, compares the
 * verdict with what the raw text shows, and retries server URLs with a password added. What was
 * accepted goes on to checkAccepted, which writes the parts back as a URL, parses that again and
 * reads the connection options as libpq would. The helpers that return a QString give an empty one
 * for "no fault", and the first fault found ends the check.
 */
#include "urlchecker.h"

#include "databaseurl.h"

#include <QUrl>

namespace {

// Put into inputs by the checker; a message containing it repeats a password.
const QString marker = QStringLiteral("Pw9Zq7Marker");

// Where the authority begins after "scheme://", or -1 for a text that is no server URL.
qsizetype authorityStart(const QString &text)
{
    // Neither scheme is a prefix of the other, so their order does not matter.
    for (const QString &scheme : {QStringLiteral("postgresql://"), QStringLiteral("postgres://")})
        if (text.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    return -1;
}

qsizetype authorityEnd(const QString &text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && text.at(end) != QLatin1Char('/') && text.at(end) != QLatin1Char('?')
           && text.at(end) != QLatin1Char('#'))
        ++end;
    return end;
}

// Read from the raw text, not through QUrl: a ":" in the user part before the (last) "@".
bool rawPassword(const QString &text, qsizetype start)
{
    const QString authority = text.mid(start, authorityEnd(text, start) - start);
    // With "a:b@c@h" the user part is "a:b@c"; cutting at the first "@" would take "c@h" for the
    // host.
    const qsizetype at = authority.lastIndexOf(QLatin1Char('@'));
    return at >= 0 && authority.left(at).contains(QLatin1Char(':'));
}

// Query item names other than the three the program knows, percent-decoded.
bool unknownQueryItem(const QString &text)
{
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    // A "?" behind the "#" belongs to the fragment and starts no query.
    if (question < 0 || (hash >= 0 && hash < question))
        return false;
    // A length of -1 takes everything to the end. For "?a=1#x" it is 4 - 0 - 1 = 3, which gives
    // "a=1".
    const QString query = text.mid(question + 1, hash < 0 ? -1 : hash - question - 1);
    for (const QString &item : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        // Split first and decoded afterwards, so an encoded "&" or "=" stays part of the name,
        // while "sslm%6Fde" still counts as sslmode. An item without "=" is a name as a whole.
        const QString name = QString::fromUtf8(QByteArray::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8()));
        if (name != QLatin1String("sslmode") && name != QLatin1String("sslrootcert")
            && name != QLatin1String("connect_timeout"))
            return true;
    }
    return false;
}

// The text with a password in its user part, and with a password item in its query.
QStringList withPassword(const QString &text, qsizetype start)
{
    const qsizetype end = authorityEnd(text, start);
    // Relative to start, so start is added again for the insertion.
    const qsizetype at = text.mid(start, end - start).lastIndexOf(QLatin1Char('@'));
    QString inUser = text;
    // "joe@h" becomes "joe:<marker>@h". Without an "@" there is no user to extend, so a whole user
    // part goes in front of the host.
    if (at >= 0)
        inUser.insert(start + at, QLatin1Char(':') + marker);
    else
        inUser.insert(start, QStringLiteral("nurse:") + marker + QLatin1Char('@'));

    // The item has to go in before the "#", or it would be part of the fragment and test nothing:
    // "h/db#x" becomes "h/db?password=<marker>#x".
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    const qsizetype queryEnd = hash < 0 ? text.size() : hash;
    // Looks only before the fragment, because a "?" inside it does not open a query.
    const bool hasQuery = text.left(queryEnd).contains(QLatin1Char('?'));
    QString inQuery = text;
    inQuery.insert(queryEnd, (hasQuery ? QStringLiteral("&password=") : QStringLiteral("?password=")) + marker);
    return {inUser, inQuery};
}

// Written by hand: QUrl leaves out the "//" of a URL without a host.
QString serverText(const DatabaseUrl &url)
{
    QString text = QStringLiteral("postgresql://");
    if (!url.user.isEmpty())
        text += QString::fromLatin1(QUrl::toPercentEncoding(url.user)) + QLatin1Char('@');
    // An IPv6 address needs its brackets, or its colons would read as a port: "::1" is written
    // "[::1]". Other names go through their ASCII form, and a host for which toAce gives nothing
    // is written unchanged.
    if (url.host.contains(QLatin1Char(':')))
        text += QLatin1Char('[') + url.host + QLatin1Char(']');
    else if (const QByteArray ace = QUrl::toAce(url.host); !ace.isEmpty())
        text += QString::fromLatin1(ace);
    else
        text += url.host;
    // Port 0 stands for a URL that named none, so it is left out and has to read back as 0.
    if (url.port != 0)
        text += QLatin1Char(':') + QString::number(url.port);
    // Encoding keeps a "/" or "?" within the database name: "a/b" is written "a%2Fb".
    text += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(url.database));
    // Written unconditionally, so the query is already open and the optional items below can start
    // with "&".
    text += QStringLiteral("?connect_timeout=%1").arg(url.connectTimeoutSeconds);
    if (!url.sslMode.isEmpty())
        text += QStringLiteral("&sslmode=") + url.sslMode;
    if (!url.sslRootCert.isEmpty())
        text += QStringLiteral("&sslrootcert=") + QString::fromLatin1(QUrl::toPercentEncoding(url.sslRootCert));
    return text;
}

QString sameParts(const DatabaseUrl &a, const DatabaseUrl &b)
{
    // A difference in backend, sslMode or timeout is reported as well, though the message does not
    // print these three.
    if (a.backend != b.backend || a.path != b.path || a.host != b.host || a.port != b.port || a.user != b.user
        || a.database != b.database || a.sslMode != b.sslMode || a.sslRootCert != b.sslRootCert
        || a.connectTimeoutSeconds != b.connectTimeoutSeconds)
        return QStringLiteral("reads back as host %1 port %2 user %3 database %4 path %5 root certificate %6")
            .arg(b.host)
            .arg(b.port)
            .arg(b.user, b.database, b.path, b.sslRootCert);
    return {};
}

// The options as libpq reads them from QPSQL's connection string, where every ";" became a blank:
// keyword = value, a value quoted with '...' or running to the next blank, "\\" escaping the next
// character. Empty when the text does not read as such.
QList<QPair<QString, QString>> libpqOptions(const QString &options)
{
    const QString text = QString(options).replace(QLatin1Char(';'), QLatin1Char(' '));
    QList<QPair<QString, QString>> read;
    qsizetype i = 0;
    // Moves the shared index i, as do the loops below; each pass starts at a keyword and ends just
    // behind its value.
    const auto skipBlanks = [&] {
        while (i < text.size() && text.at(i).isSpace())
            ++i;
    };
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        const qsizetype keyStart = i;
        while (i < text.size() && !text.at(i).isSpace() && text.at(i) != QLatin1Char('='))
            ++i;
        const QString keyword = text.mid(keyStart, i - keyStart);
        // Blanks on either side of the "=" are allowed, so "sslmode = require" reads like
        // "sslmode=require".
        skipBlanks();
        // One malformed option discards the pairs already read, so callers never see half a list.
        if (keyword.isEmpty() || i >= text.size() || text.at(i) != QLatin1Char('='))
            return {};
        ++i;
        skipBlanks();
        QString value;
        const bool quoted = i < text.size() && text.at(i) == QLatin1Char('\'');
        if (quoted)
            ++i;
        for (; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (quoted ? c == QLatin1Char('\'') : c.isSpace())
                break;
            // Steps onto the escaped character and takes it unseen, so \' does not close a quoted
            // value: 'it\'s' reads as it's. A backslash at the very end is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < text.size())
                ++i;
            value += text.at(i);
        }
        if (quoted) {
            // The text ended before the closing quote.
            if (i >= text.size())
                return {};
            ++i;
        }
        read << qMakePair(keyword, value);
    }
    return read;
}

// What libpq is told: only the program's own options, no password, and the root certificate as given.
QString checkOptions(const DatabaseUrl &url)
{
    static const QStringList known = {QStringLiteral("connect_timeout"), QStringLiteral("keepalives"),
                                      QStringLiteral("keepalives_idle"), QStringLiteral("keepalives_interval"),
                                      QStringLiteral("keepalives_count"), QStringLiteral("tcp_user_timeout"),
                                      QStringLiteral("sslmode"), QStringLiteral("sslrootcert")};
    const QString options = url.connectOptions();
    const auto read = libpqOptions(options);
    // Blank options land here too, so an accepted server URL has to set at least one.
    if (read.isEmpty())
        return QStringLiteral("connection options do not read as libpq's: %1").arg(options);
    QString rootCert;
    // Of several sslrootcert options the last one counts. With none, rootCert stays empty and
    // matches only a URL without a certificate.
    for (const auto &[keyword, value] : read) {
        if (!known.contains(keyword))
            return QStringLiteral("connection options name %1: %2").arg(keyword, options);
        if (keyword == QLatin1String("sslrootcert"))
            rootCert = value;
    }
    if (rootCert != url.sslRootCert)
        return QStringLiteral("libpq would read the root certificate as %1, not %2").arg(rootCert, url.sslRootCert);
    // Under another mode libpq would use it quietly or not at all.
    if (!url.sslRootCert.isEmpty() && url.sslMode != QLatin1String("verify-full") && url.sslMode != QLatin1String("verify-ca"))
        return QStringLiteral("a root certificate accepted with sslmode \"%1\"").arg(url.sslMode);
    return {};
}

QString checkAccepted(const DatabaseUrl &url)
{
    // A file has no server parts or libpq options, so reading its path back is the whole check.
    if (url.backend == DatabaseUrl::Backend::Sqlite) {
        const DatabaseUrlParse reread = parseDatabaseUrl(QStringLiteral("sqlite:") + url.path);
        return reread.ok ? sameParts(url, reread.url) : QStringLiteral("the file path is refused: %1").arg(reread.error);
    }
    const QString text = serverText(url);
    const DatabaseUrlParse reread = parseDatabaseUrl(text);
    if (!reread.ok)
        return QStringLiteral("written back as %1, refused: %2").arg(text, reread.error);
    // Options are checked only once the parts agree.
    const QString fault = sameParts(url, reread.url);
    if (!fault.isEmpty())
        return QStringLiteral("written back as %1, %2").arg(text, fault);
    return checkOptions(url);
}

} // namespace

QString checkDatabaseUrl(QByteArrayView input)
{
    const QString text = QString::fromUtf8(input);
    const DatabaseUrlParse parsed = parseDatabaseUrl(text);
    // Both wrong combinations are caught: accepted with an error text, and refused without one.
    if (parsed.ok != parsed.error.isEmpty())
        return QStringLiteral("accepted %1, error \"%2\"").arg(parsed.ok).arg(parsed.error);

    // The raw-text checks need the scheme at the very front, so surrounding blanks are cut off for
    // them; the parser above got the text as it came.
    const QString trimmed = text.trimmed();
    const qsizetype start = authorityStart(trimmed);
    if (start >= 0) {
        if (parsed.ok && rawPassword(trimmed, start))
            return QStringLiteral("a password in the user part accepted");
        if (parsed.ok && unknownQueryItem(trimmed))
            return QStringLiteral("an unknown query item accepted");
        // If the input already held the marker, finding it in a message would not prove that the
        // added password was repeated.
        if (!text.contains(marker)) {
            // Tried even when the input itself was refused, since adding a password must never
            // make a URL acceptable.
            for (const QString &variant : withPassword(trimmed, start)) {
                const DatabaseUrlParse refused = parseDatabaseUrl(variant);
                if (refused.ok)
                    return QStringLiteral("%1 accepted").arg(variant);
                if (refused.error.contains(marker))
                    return QStringLiteral("the message repeats the password: %1").arg(refused.error);
            }
        }
    }
    return parsed.ok ? checkAccepted(parsed.url) : QString();
}
