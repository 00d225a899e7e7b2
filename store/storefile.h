#pragma once

#include <QString>

// Tells whether a file is an Access/Jet database, which the SQLite store must never touch.
bool isAccessDatabaseFile(const QString &path);

// Why the path cannot be a database file, in Chinese; empty when it is a regular file or absent.
// A pipe would block the first read for ever, a device never ends, a folder is none.
QString notADatabaseFileReason(const QString &path);
