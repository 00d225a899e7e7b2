#pragma once

#include "downloadcapture.h"
#include "downloadeddata.h"
#include "downloadsave.h"
#include "overwritefigures.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class PumpDatabase;

// Asked when the pump is stored already: Overwrite or KeepRecords, or nothing to save nothing.
using OverwriteChoice = std::function<std::optional<StoredPump>(const OverwriteFigures &figures)>;
// Asked when the typed user name differs from the stored one: true takes the typed name, false
// keeps the stored one, nothing saves nothing.
using RenameChoice =
    std::function<std::optional<bool>(const QString &bodyCode, const QString &storedName, const QString &typedName)>;

struct FinishQuestions {
    OverwriteChoice overwrite;
    RenameChoice rename;
};

// A download whose six kinds are in, wherever its bytes came from: a live line, a capture file or
// a download-log row.
struct FinishedDownload {
    DownloadedData data;
    DownloadCapture capture;
    QString source; // the port, the file or the log row, for the log row's port column
    // The log row's source instead when the download turns out older than the stored one.
    QString olderSource;
    QDateTime start;
    // When the pump's clock was read (the last frame's arrival); none when nobody knows.
    std::optional<QDateTime> clockReference;
    QString userName;
};

struct FinishOutcome {
    enum class Result {
        Saved,
        Declined,       // the pump is stored and no answer was given; nothing saved
        RenameDeclined, // the name differs and no answer was given; nothing saved
        SaveFailed,     // the database refused, or its rows could not be read; nothing saved
    };
    Result result = Result::Saved;
    StoredPump mode = StoredPump::Absent;
    bool older = false; // the stored settings are newer and were kept
    QString userName;   // the name the pump is stored under
    QString storedName; // the name it had, for a rename
    OverwriteFigures figures;
    QString reason;    // SaveFailed: "保存失败：" and the database's words, or why nobody knows whether it was saved
    QString clockNote; // the pump-clock note written into the log row; empty when the clock agreed
};

// The note on the pump's clock that a download's log row keeps.
QString clockNote(const QString &systemTime, const std::optional<QDateTime> &reference);

// "机身码 … 已登记为“…”，本次填写的是“…”。是否改为“…”？" with what a handed-on pump needs.
QString renameQuestionText(const QString &bodyCode, const QString &storedName, const QString &typedName);
// What the user is told after 取消 in the rename question.
QString unsavedAtUsersWordText();

// What was saved, to follow "下载成功": the user, new, replaced or merged, the records per table.
QString savedSummaryText(const FinishOutcome &outcome);

// The one ending of every download: the questions for a stored pump, the save in one transaction
// with the log row and its clock note, or the log row of a failed save.
FinishOutcome finishDownload(PumpDatabase &db, const FinishedDownload &download, const FinishQuestions &questions);
