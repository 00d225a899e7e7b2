#pragma once

#include <QString>

// The setting that keeps a workstation's database between runs (a URL, never with a password).
inline const QString databaseSettingKey = QStringLiteral("database/url");

// Picks the database from --database (fromCommandLine), PUMP_DATABASE and the saved setting, in
// that order, and configures the store with it; defaultDatabaseFileHere() when none is given.
// Returns the reason when the choice is unusable (then nothing is configured).
QString configureChosenDatabase(const QString &fromCommandLine);

// The file used when no database is chosen: db.mdb in workingFolder when one is there (and is not
// the older program's Access file), so an
// installation that kept it beside the program goes on using it; otherwise db.mdb in dataFolder,
// so a program started from the menu never scatters files into the home folder.
QString defaultDatabaseFile(const QString &workingFolder, const QString &dataFolder);

// The user's data folder for this program (QStandardPaths::AppDataLocation), with native separators.
QString userDataFolder();

// defaultDatabaseFile for this process: its working folder and userDataFolder().
QString defaultDatabaseFileHere();

// For the window: when the chosen database is the older program's Access file, the store becomes
// db.mdb in dataFolder instead and the Access file is kept to be offered for import; nothing
// happens otherwise. The command-line modes keep refusing such a file.
void setAsideAccessDatabase(const QString &dataFolder);
// The Access file set aside in this process; empty when none was.
QString accessDatabaseSetAside();
