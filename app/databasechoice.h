#pragma once

#include <QString>

// The setting that keeps a workstation's database between runs (a URL, never with a password).
inline const QString databaseSettingKey = QStringLiteral("database/url");

// Picks the database from --database (fromCommandLine), PUMP_DATABASE and the saved setting, in
// that order, and configures the store with it; db.mdb when none is given. Returns the reason
// when the choice is unusable (then nothing is configured).
QString configureChosenDatabase(const QString &fromCommandLine);
