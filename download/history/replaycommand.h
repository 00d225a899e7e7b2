#pragma once

#include "downloadsave.h"

#include <QString>

#include <optional>

// A capture file to be saved from the command line, without a window.
struct ReplayRequest {
    QString captureFile;
    QString userName;
    // The answer for a pump that is stored already; without one such a pump is refused.
    std::optional<StoredPump> storedAnswer;
    // A user name other than the stored one renames the pump's user only with this.
    bool rename = false;
};

// Exit codes of a replay; 0 to 4 mean what they mean for a report run.
namespace ReplayExit {
inline constexpr int done = 0;
inline constexpr int usage = 1;
inline constexpr int unusableDatabase = 3;
inline constexpr int unreadable = 4;
inline constexpr int needsAnswer = 5;
inline constexpr int incomplete = 6;
inline constexpr int saveFailed = 7;
} // namespace ReplayExit

struct ReplayCommandOutcome {
    int exitCode = ReplayExit::done;
    QString message; // for the user, on success too
};

// "yes" or "no" to the answer for a stored pump; nothing for any other word.
std::optional<StoredPump> storedAnswerOf(const QString &word);

// Saves the capture into the configured database (created when it is a missing file).
ReplayCommandOutcome runReplayRequest(const ReplayRequest &request);
