/*
 * Takes the bytes of an earlier download through decoding, the question for a stored pump and the
 * save. Each early return comes before saveDownload, so an incomplete or declined replay saves
 * nothing. A failed save is followed by a separate log row, and the outcome tells the caller which
 * of these happened.
 */
#include "capturereplay.h"

#include "capturedecode.h"
#include "downloadcapture.h"
#include "missingkinds.h"
#include "pumpdatabase.h"

ReplayOutcome replayCapture(PumpDatabase &db, const QByteArray &bytes, const QString &userName, const QString &source,
                            const OverwriteChoice &choose)
{
    const QDateTime start = QDateTime::currentDateTime();
    const DecodedCapture decoded = decodeCapture(bytes);
    ReplayOutcome outcome;
    outcome.bodyCode = decoded.data.bodyCode;
    // Checked before the question, so the user is not asked about a capture that cannot be saved.
    if (!decoded.complete) {
        outcome.result = ReplayOutcome::Result::Incomplete;
        outcome.reason = missingKindsText([&decoded](FrameKind::Code kind) { return decoded.kinds.contains(kind); });
        return outcome;
    }
    StoredPump mode = StoredPump::Absent;
    if (pumpIsStored(db, decoded.data.bodyCode)) {
        const std::optional<StoredPump> answer = choose(decoded.data.bodyCode);
        if (!answer) {
            outcome.result = ReplayOutcome::Result::Declined;
            return outcome;
        }
        mode = *answer;
    }
    DownloadCapture capture;
    capture.addBytes(bytes);
    for (const PumpFrame &frame : decoded.frames)
        capture.addFrame(frame);
    DownloadLog::Entry entry = capture.entry(source, start, QDateTime::currentDateTime());
    // Success needs no assignment: a new ReplayOutcome already says Saved.
    if (saveDownload(db, decoded.data, userName, mode, start, &entry))
        return outcome;
    outcome.result = ReplayOutcome::Result::SaveFailed;
    // Read before appendAlone uses the same database.
    outcome.reason = db.lastError();
    // Best effort: the save's own failure is what the caller reports.
    entry.bodyCode = decoded.data.bodyCode;
    entry.result = DownloadLog::saveFailed;
    DownloadLog::appendAlone(db, entry);
    return outcome;
}
