#pragma once

#include <QString>

// Tells whether a file is an Access/Jet database, which the SQLite store must never touch.
bool isAccessDatabaseFile(const QString &path);
