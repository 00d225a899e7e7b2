#include "databasechoice.h"

#include "storefile.h"

#include "databaseurl.h"
#include "pumpdatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

QString configureChosenDatabase(const QString &fromCommandLine)
{
    QString text = chosenDatabaseText(fromCommandLine, qEnvironmentVariable("PUMP_DATABASE"),
                                      QSettings().value(databaseSettingKey).toString());
    if (text.isEmpty()) {
        text = defaultDatabaseFileHere();
        // On a first start the data folder does not exist yet; SQLite creates the file, not folders.
        QDir().mkpath(QFileInfo(text).absolutePath());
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
