#include "databasechoice.h"

#include "storefile.h"

#include "databaseurl.h"
#include "owneronly.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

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

ChosenDatabase chooseDatabase(const QString &fromCommandLine)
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
        return {nullptr, parsed.error};
    return {std::make_shared<PumpStore>(parsed.url), {}};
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

std::shared_ptr<PumpStore> setAsideAccessDatabase(std::shared_ptr<PumpStore> chosen, const QString &dataFolder)
{
    DatabaseUrl url = chosen->url();
    if (url.backend != DatabaseUrl::Backend::Sqlite || !isAccessDatabaseFile(url.path))
        return chosen;
    setAside() = QFileInfo(url.path).absoluteFilePath();
    url.path = QDir(dataFolder).filePath(PumpDatabase::fileName);
    return std::make_shared<PumpStore>(url);
}

QString accessDatabaseSetAside()
{
    return setAside();
}
