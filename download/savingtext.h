#pragma once

#include <QString>

// What a window shows while a save waits for the database: the server or the file.
QString savingText();
