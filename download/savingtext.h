#pragma once

#include <QString>

struct DatabaseUrl;

// What a window shows while a save waits for the database: the server or the file.
QString savingText(const DatabaseUrl &database);
