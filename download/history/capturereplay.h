#pragma once

#include "downloadfinish.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

class PumpDatabase;

// Where a replayed capture comes from, for its log row.
struct ReplaySource {
    QString name;      // the file or the log row
    QString olderName; // the same, for a capture older than the stored download
    std::optional<QDateTime> received; // when the bytes came over the line, if known
};

struct ReplayOutcome {
    enum class Result {
        Saved,
        Incomplete,     // not all six kinds; nothing saved
        Declined,       // the pump is stored and no answer was given; nothing saved
        RenameDeclined, // another name and no answer was given; nothing saved
        SaveFailed,     // the database refused; nothing saved
    };
    Result result = Result::Saved;
    QString bodyCode;
    QString reason;         // Incomplete: the missing kinds; SaveFailed: the finished download's reason
    FinishOutcome finished; // what finishing said, once all six kinds were in
};

// Saves a capture as a live download of the same bytes would: the same scan and decoders, then
// the one ending of a download.
ReplayOutcome replayCapture(PumpDatabase &db, const QByteArray &bytes, const QString &userName,
                            const ReplaySource &source, const FinishQuestions &questions);
