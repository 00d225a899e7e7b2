/*
 * Replays captured bytes through the scan and then through finishDownload, so a replay asks the
 * same questions and saves the same way as any other download. An incomplete capture stops before
 * the database is touched.
 */
#include "capturereplay.h"

#include "capturedecode.h"
#include "missingkinds.h"

namespace {

// Incomplete has no counterpart here, since replayCapture sets it before finishing starts.
ReplayOutcome::Result replayResult(FinishOutcome::Result result)
{
    switch (result) {
    case FinishOutcome::Result::Saved: return ReplayOutcome::Result::Saved;
    case FinishOutcome::Result::Declined: return ReplayOutcome::Result::Declined;
    case FinishOutcome::Result::RenameDeclined: return ReplayOutcome::Result::RenameDeclined;
    case FinishOutcome::Result::SaveFailed: return ReplayOutcome::Result::SaveFailed;
    }
    // A value outside the enumeration is reported as not saved.
    return ReplayOutcome::Result::SaveFailed;
}

} // namespace

ReplayOutcome replayCapture(PumpDatabase &db, const QByteArray &bytes, const QString &userName,
                            const ReplaySource &source, const FinishQuestions &questions)
{
    FinishedDownload download;
    download.start = QDateTime::currentDateTime();
    const DecodedCapture decoded = decodeCapture(bytes);
    ReplayOutcome outcome;
    // Set before the completeness test, so an incomplete outcome can still name the pump.
    outcome.bodyCode = decoded.data.bodyCode;
    if (!decoded.complete) {
        outcome.result = ReplayOutcome::Result::Incomplete;
        outcome.reason = missingKindsText([&decoded](FrameKind::Code kind) { return decoded.kinds.contains(kind); });
        return outcome;
    }
    download.data = decoded.data;
    download.capture.addBytes(bytes);
    // The log row keeps these frames instead of the bytes once the capture exceeds the raw limit.
    for (const PumpFrame &frame : decoded.frames)
        download.capture.addFrame(frame);
    download.source = source.name;
    download.olderSource = source.olderName;
    // Without a receive time the clock is left uncompared, as the time of the replay says nothing
    // about it.
    download.clockReference = source.received;
    download.userName = userName;
    outcome.finished = finishDownload(db, download, questions);
    outcome.result = replayResult(outcome.finished.result);
    outcome.reason = outcome.finished.reason;
    return outcome;
}
