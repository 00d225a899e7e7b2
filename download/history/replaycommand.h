#pragma once

#include "downloadsave.h"

#include <QString>

#include <memory>
#include <optional>

class PumpStore;

// A capture file to be saved from the command line, without a window.
struct ReplayRequest {
    QString captureFile;
    QString userName;
    // The answer for a pump that is stored already; without one such a pump is refused.
    std::optional<StoredPump> storedAnswer;
    // A user name other than the stored one renames the pump's user only with this.
    bool rename = false;
};


struct ReplayCommandOutcome {
    // How the run ended; the program turns it into its exit code.
    enum class End { Saved, Unreadable, UnusableDatabase, Incomplete, NeedsAnswer, SaveFailed };
    End end = End::Saved;
    QString message; // for the user, on success too
};

// "yes" or "no" to the answer for a stored pump; nothing for any other word.
std::optional<StoredPump> storedAnswerOf(const QString &word);

// Saves the capture into store (created when it is a missing file).
ReplayCommandOutcome runReplayRequest(std::shared_ptr<PumpStore> store, const ReplayRequest &request);
