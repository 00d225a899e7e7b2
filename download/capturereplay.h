#pragma once

#include "downloadsave.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class PumpDatabase;

// Asked when the pump is stored already: Overwrite or KeepRecords, or nothing to save nothing.
using OverwriteChoice = std::function<std::optional<StoredPump>(const QString &bodyCode)>;

struct ReplayOutcome {
    enum class Result {
        Saved,
        Incomplete, // not all six kinds; nothing saved
        Declined,   // the pump is stored and no answer was given; nothing saved
        SaveFailed, // the database refused; nothing saved
    };
    Result result = Result::Saved;
    QString bodyCode;
    QString reason; // Incomplete: the missing kinds; SaveFailed: the database's words
};

// Saves a capture as a live download of the same bytes would: the same scan and decoders, the
// question for a stored pump, the save, and a log row whose port is source.
ReplayOutcome replayCapture(PumpDatabase &db, const QByteArray &bytes, const QString &userName, const QString &source,
                            const OverwriteChoice &choose);
