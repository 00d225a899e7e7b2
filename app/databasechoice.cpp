#include "databasechoice.h"

#include "storefile.h"

#include "databaseurl.h"
#include "owneronly.h"
#include "pumpdatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// The account's own data folder and database: nobody else's to read. On a first start the
// folder does not exist yet (SQLite creates the file, not folders); the file is not made here,
// as a report must create none, and the folder keeps others out of a new one until the next
// start narrows its own mode.
static void keepToOwner(const QString &databaseFile)
{
    const QString folder = QFileInfo(databaseFile).absolutePath();
    QDir().mkpath(folder);
    OwnerOnly::folder(folder);
    if (QFile::exists(databaseFile))
        OwnerOnly::file(databaseFile);
}

QString configureChosenDatabase(const QString &fromCommandLine)
{
    QString text = chosenDatabaseText(fromCommandLine, qEnvironmentVariable("PUMP_DATABASE"),
                                      QSettings().value(databaseSettingKey).toString());
    if (text.isEmpty()) {
        text = defaultDatabaseFileHere();
        if (QFileInfo(text).absolutePath() == QDir(userDataFolder()).absolutePath())
            keepToOwner(text);
    }
    const DatabaseUrlParse parsed = parseDatabaseUrl(text);
    if (!parsed.ok)
        return parsed.error;
    PumpDatabase::configure(parsed.url);
    return {};
}

QString defaultDatabaseFile(const QString &workingFolder, const QString &dataFolder)
{
    const QString here = QDir(workingFolder).filePath(PumpDatabase::fileName);
    // The older program's Access file is not this program's database: it is offered for import.
    if (QFileInfo::exists(here) && !isAccessDatabaseFile(here))
        return PumpDatabase::fileName;
    return QDir(dataFolder).filePath(PumpDatabase::fileName);
}

QString userDataFolder()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString defaultDatabaseFileHere()
{
    return defaultDatabaseFile(QDir::currentPath(), userDataFolder());
}

static QString &setAside()
{
    static QString path;
    return path;
}

void setAsideAccessDatabase(const QString &dataFolder)
{
    DatabaseUrl url = PumpDatabase::configured();
    if (url.backend != DatabaseUrl::Backend::Sqlite || !isAccessDatabaseFile(url.path))
        return;
    setAside() = QFileInfo(url.path).absoluteFilePath();
    url.path = QDir(dataFolder).filePath(PumpDatabase::fileName);
    PumpDatabase::configure(url);
}

QString accessDatabaseSetAside()
{
    return setAside();
}
