/*
 * Composes the status bar's text from the parts of an address, filling a server's gaps from the
 * environment passed in.
 */
#include "databaseinuse.h"

#include <QDir>
#include <QFileInfo>

static const QString prefix = QStringLiteral("数据库：");

// An empty part counts as left out; an unset variable gives an empty text too.
static QString orEnvironment(const QString &given, const QProcessEnvironment &environment, const QString &variable)
{
    return given.isEmpty() ? environment.value(variable) : given;
}

// With user pump_rw alone and an empty environment the text is "数据库：pump_rw@本机/pump_rw": no port
// is added and the database takes the user's name.
QString databaseInUseText(const DatabaseUrl &url, const QProcessEnvironment &environment)
{
    if (url.backend == DatabaseUrl::Backend::Sqlite)
        return prefix + QDir::toNativeSeparators(QFileInfo(url.path).absoluteFilePath());
    const QString user = orEnvironment(url.user, environment, QStringLiteral("PGUSER"));
    QString host = orEnvironment(url.host, environment, QStringLiteral("PGHOST"));
    // No host, or a socket folder: the server on this machine.
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')))
        host = QStringLiteral("本机");
    // Port 0 stands for an address without one.
    const QString port = url.port ? QString::number(url.port) : environment.value(QStringLiteral("PGPORT"));
    QString database = orEnvironment(url.database, environment, QStringLiteral("PGDATABASE"));
    // libpq's own default for the database is the user's name.
    if (database.isEmpty())
        database = user;
    QString text = prefix;
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    text += host;
    if (!port.isEmpty())
        text += QLatin1Char(':') + port;
    if (!database.isEmpty())
        text += QLatin1Char('/') + database;
    return text;
}
