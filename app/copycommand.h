#pragma once

#include <QString>

// Exit codes of a --copy-to run besides the report's (0 done, 1 wrong usage, 3 database unusable).
namespace CopyExit {
inline constexpr int countsDiffer = 5;
// The file held what the program never writes: those pumps or log rows were left out, the rest copied.
inline constexpr int contentRefused = 6;
}

// Copies the database file from into the server urlText names, printing what was copied and the
// counts found on the server afterwards; the exit code.
int runCopyCommand(const QString &urlText, const QString &from);
