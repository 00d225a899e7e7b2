#include "replaycommand.h"

#include "capturefile.h"
#include "capturereplay.h"
#include "pumpdatabase.h"

#include <QFileInfo>

// The match is exact and case-sensitive: "Yes" gives nothing, the same as a misspelt word.
std::optional<StoredPump> storedAnswerOf(const QString &word)
{
    if (word == QLatin1String("yes"))
        return StoredPump::Overwrite;
    if (word == QLatin1String("no"))
        return StoredPump::KeepRecords;
    return std::nullopt;
}

ReplayCommandOutcome runReplayRequest(std::shared_ptr<PumpStore> store, const ReplayRequest &request)
{
    QByteArray bytes;
    QString error;
    if (!readCaptureFile(request.captureFile, &bytes, &error))
        return {ReplayCommandOutcome::End::Unreadable, error};

    PumpDatabase db(std::move(store));
    db.open();
    if (const QString problem = db.unusableReason(); !problem.isEmpty())
        return {ReplayCommandOutcome::End::UnusableDatabase, problem};

    FinishQuestions questions;
    questions.overwrite = [&request](const OverwriteFigures &) { return request.storedAnswer; };
    questions.rename = [&request](const QString &, const QString &, const QString &) {
        return request.rename ? std::optional<bool>(true) : std::nullopt;
    };
    const QString name = QFileInfo(request.captureFile).fileName();
    const ReplayOutcome outcome =
        replayCapture(db, bytes, request.userName, {name, QStringLiteral("%1（较旧）").arg(name), std::nullopt}, questions);
    const OverwriteFigures &figures = outcome.finished.figures;
    switch (outcome.result) {
    case ReplayOutcome::Result::Saved:
        return {ReplayCommandOutcome::End::Saved, QStringLiteral("已保存机身码为“%1”的数据").arg(outcome.bodyCode)};
    case ReplayOutcome::Result::Incomplete:
        return {ReplayCommandOutcome::End::Incomplete, QStringLiteral("数据不完整，未保存。%1").arg(outcome.reason)};
    case ReplayOutcome::Result::Declined:
        return {ReplayCommandOutcome::End::NeedsAnswer,
                QStringLiteral("数据库已存在机身码为“%1”的数据，未保存。使用者：%2；已存 %3 条记录，本次 %4 条记录。\n"
                               "--overwrite yes：以本次下载替换，删除本次未包含的 %5 条记录\n"
                               "--overwrite no：保留已存记录，补充本次新增的 %6 条记录")
                    .arg(outcome.bodyCode, figures.storedUser)
                    .arg(figures.total(&RecordFigures::stored))
                    .arg(figures.total(&RecordFigures::downloaded))
                    .arg(figures.total(&RecordFigures::removed))
                    .arg(figures.total(&RecordFigures::added))};
    case ReplayOutcome::Result::RenameDeclined:
        return {ReplayCommandOutcome::End::NeedsAnswer,
                QStringLiteral("机身码 %1 已登记为“%2”，本次填写的是“%3”，未保存。确要改名请加 --rename")
                    .arg(outcome.bodyCode, outcome.finished.storedName, request.userName)};
    case ReplayOutcome::Result::SaveFailed:
        return {ReplayCommandOutcome::End::SaveFailed, outcome.reason};
    }
    return {};
}
