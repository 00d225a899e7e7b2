#pragma once

#include <QString>

#include <memory>

class PumpStore;

// The setting that keeps a workstation's database between runs (a URL, never with a password).
inline const QString databaseSettingKey = QStringLiteral("database/url");

// The store of the chosen database, or why the choice is unusable (then no store).
struct ChosenDatabase {
    std::shared_ptr<PumpStore> store;
    QString problem;
};

// Picks the database from --database (fromCommandLine), PUMP_DATABASE and the saved setting, in
// that order, and makes its store; defaultDatabaseFileHere() when none is given.
ChosenDatabase chooseDatabase(const QString &fromCommandLine);

// The file used when no database is chosen: db.mdb in workingFolder when one is there (and is not
// the older program's Access file), so an
// installation that kept it beside the program goes on using it; otherwise db.mdb in dataFolder,
// so a program started from the menu never scatters files into the home folder.
QString defaultDatabaseFile(const QString &workingFolder, const QString &dataFolder);

// The user's data folder for this program (QStandardPaths::AppDataLocation), with native separators.
QString userDataFolder();

// defaultDatabaseFile for this process: its working folder and userDataFolder().
QString defaultDatabaseFileHere();

// For the window: when the chosen database is the older program's Access file, the store returned
// is one of db.mdb in dataFolder instead and the Access file is kept to be offered for import;
// otherwise chosen. The command-line modes keep refusing such a file.
std::shared_ptr<PumpStore> setAsideAccessDatabase(std::shared_ptr<PumpStore> chosen, const QString &dataFolder);
// The Access file set aside in this process; empty when none was.
QString accessDatabaseSetAside();
