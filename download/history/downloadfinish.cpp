#include "downloadfinish.h"

#include "pumpclock.h"
#include "pumpdatabase.h"
#include "pumpinstore.h"

#include <QStringList>

namespace {

// Is the stored download newer than this one, by the pump's own clock? Unreadable times or no
// parameters row say no: the download is then saved as it always was.
bool olderThanStored(const PumpInStore &pump, const DownloadedData &data)
{
    if (!pump.systemTime)
        return false;
    const QDateTime stored = pumpClockTime(*pump.systemTime);
    const QDateTime downloaded = pumpClockTime(data.systemTime);
    return stored.isValid() && downloaded.isValid() && downloaded < stored;
}

// The database's words, and a log row that keeps the bytes of the download that was not saved.
// A save that may have committed gets no such row: it would claim what nobody knows.
FinishOutcome failed(PumpDatabase &db, FinishOutcome outcome, DownloadLog::Entry entry)
{
    outcome.result = FinishOutcome::Result::SaveFailed;
    outcome.reason = db.failureText(QStringLiteral("保存失败"));
    if (db.outcomeUnknown())
        return outcome;
    // Best effort: the save's own failure is what the caller reports.
    entry.result = DownloadLog::saveFailed;
    db.open();
    DownloadLog::appendAlone(db, entry);
    return outcome;
}

} // namespace

QString clockNote(const QString &systemTime, const std::optional<QDateTime> &reference)
{
    // The missing reference gets its own note, since an empty note means that the clock agreed.
    if (!reference)
        return clockNotCompared;
    return pumpClockWarning(systemTime, *reference);
}

QString renameQuestionText(const QString &bodyCode, const QString &storedName, const QString &typedName)
{
    return QStringLiteral("机身码 %1 已登记为“%2”，本次填写的是“%3”。是否改为“%3”？\n"
                          "若此泵已交给另一位病人，请按“取消”：本次下载不保存（仍留在“下载历史...”中，可稍后重新导入），"
                          "先删除（或导出）原病人的记录。")
        .arg(bodyCode, storedName, typedName);
}

QString unsavedAtUsersWordText()
{
    return QStringLiteral("本次下载未保存，原有记录和使用者姓名保持不变。\n"
                          "收到的数据保留在“记录查看 → 下载历史...”中，确认使用者后可从那里重新导入。");
}

QString savedSummaryText(const FinishOutcome &outcome)
{
    QString how;
    switch (outcome.mode) {
    case StoredPump::Absent: how = QStringLiteral("新泵，已保存"); break;
    case StoredPump::Overwrite: how = QStringLiteral("已以本次下载替换原有记录"); break;
    case StoredPump::KeepRecords: how = QStringLiteral("已保留原有记录并补充新记录"); break;
    }
    if (outcome.older)
        how += QStringLiteral("；本次数据早于已存数据，仪器参数保持不变");
    QStringList tables;
    for (const RecordFigures &table : outcome.figures.tables) {
        // Merging leaves the old records in place: 40 stored and 5 new out of 12 downloaded make
        // 45. In the other modes the table holds just the 12 downloaded.
        const int stored = outcome.mode == StoredPump::KeepRecords ? table.stored + table.added : table.downloaded;
        tables << QStringLiteral("%1 %2 条（新增 %3）").arg(table.label).arg(stored).arg(table.added);
    }
    const QString user = outcome.userName.isEmpty() ? QStringLiteral("（未填写）") : outcome.userName;
    return QStringLiteral("使用者：%1\n%2\n%3").arg(user, how, tables.join(QStringLiteral("，")));
}

FinishOutcome finishDownload(PumpDatabase &db, const FinishedDownload &download, const FinishQuestions &questions)
{
    FinishOutcome outcome;
    const DownloadedData &data = download.data;
    db.open();
    outcome.clockNote = clockNote(data.systemTime, download.clockReference);
    DownloadLog::Entry entry = download.capture.entry(download.source, download.start, QDateTime::currentDateTime());
    entry.bodyCode = data.bodyCode;
    entry.detail = outcome.clockNote;
    // Read once: what is decided below all comes from this one reading.
    PumpInStore pump;
    if (!readPumpInStore(db, data.bodyCode, recordTablesOf(data), &pump))
        return failed(db, outcome, entry);
    outcome.figures = overwriteFigures(data, pump);
    // An empty name keeps the stored one, as does a rename the user declines.
    QString savedName = download.userName;
    QString userNote;
    if (pump.stored) {
        outcome.storedName = outcome.figures.storedUser;
        // Whose pump it is comes first: before anything about its records is decided. A first
        // name for a pump stored without one needs no question.
        if (!savedName.isEmpty() && !outcome.storedName.isEmpty() && savedName != outcome.storedName) {
            const std::optional<bool> rename = questions.rename(data.bodyCode, outcome.storedName, savedName);
            if (!rename) {
                outcome.result = FinishOutcome::Result::RenameDeclined;
                return outcome;
            }
            userNote = *rename ? QStringLiteral("使用者：%1（原为“%2”）").arg(savedName, outcome.storedName)
                               : QStringLiteral("使用者：%1（本次填写“%2”，未改名）").arg(outcome.storedName, savedName);
            if (!*rename)
                savedName.clear();
        }
        const std::optional<StoredPump> answer = questions.overwrite(outcome.figures);
        if (!answer) {
            outcome.result = FinishOutcome::Result::Declined;
            return outcome;
        }
        outcome.mode = *answer;
        outcome.older = olderThanStored(pump, data);
    }
    if (userNote.isEmpty())
        userNote = QStringLiteral("使用者：%1").arg(savedName.isEmpty() ? outcome.storedName : savedName);
    outcome.userName = savedName.isEmpty() ? outcome.storedName : savedName;
    const QDateTime now = QDateTime::currentDateTime();
    if (outcome.older && !download.olderSource.isEmpty())
        entry.port = download.olderSource;
    entry.end = now;
    if (saveDownload(db, data, savedName, outcome.mode, now, &entry, outcome.older, userNote))
        return outcome;
    return failed(db, outcome, entry);
}
