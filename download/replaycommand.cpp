/*
 * Carries out one replay request and reports it as an exit code with a message. It reads the
 * capture, opens the database and passes both to replayCapture, returning at the first step that
 * fails. The question about a pump already stored is answered from the request instead of being
 * asked.
 */
#include "replaycommand.h"

#include "capturefile.h"
#include "capturereplay.h"
#include "pumpdatabase.h"

#include <QFileInfo>

std::optional<StoredPump> storedAnswerOf(const QString &word)
{
    if (word == QLatin1String("yes"))
        return StoredPump::Overwrite;
    if (word == QLatin1String("no"))
        return StoredPump::KeepRecords;
    // Any other word, "YES" included, counts as no answer.
    return std::nullopt;
}

ReplayCommandOutcome runReplayRequest(const ReplayRequest &request)
{
    QByteArray bytes;
    QString error;
    if (!readCaptureFile(request.captureFile, &bytes, &error))
        return {ReplayExit::unreadable, error};

    // Opened only after the capture was read, so an unreadable file never touches the database.
    PumpDatabase db;
    db.open();
    // unusableReason decides whether to go on; an empty text means usable.
    if (const QString problem = db.unusableReason(); !problem.isEmpty())
        return {ReplayExit::unusableDatabase, problem};

    const ReplayOutcome outcome =
        replayCapture(db, bytes, request.userName, QFileInfo(request.captureFile).fileName(),
                      [&request](const QString &) { return request.storedAnswer; });
    switch (outcome.result) {
    case ReplayOutcome::Result::Saved:
        return {ReplayExit::done, QStringLiteral("已保存机身码为“%1”的数据").arg(outcome.bodyCode)};
    case ReplayOutcome::Result::Incomplete:
        return {ReplayExit::incomplete, QStringLiteral("数据不完整，未保存。%1").arg(outcome.reason)};
    case ReplayOutcome::Result::Declined:
        return {ReplayExit::needsAnswer,
                QStringLiteral("数据库已存在机身码为“%1”的数据，未保存。覆盖请加 --overwrite yes，"
                               "保留已有记录并补充新记录请加 --overwrite no")
                    .arg(outcome.bodyCode)};
    case ReplayOutcome::Result::SaveFailed:
        return {ReplayExit::saveFailed, QStringLiteral("保存失败：%1").arg(outcome.reason)};
    }
    return {};
}
