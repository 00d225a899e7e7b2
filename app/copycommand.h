#pragma once

#include "exitcode.h"

#include <QString>

// Copies the database file from into the server urlText names, printing what was copied and the
// counts found on the server afterwards; the exit code.
int runCopyCommand(const QString &urlText, const QString &from);
