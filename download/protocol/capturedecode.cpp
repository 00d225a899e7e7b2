/*
 * Runs a whole capture through a single scanner tick, whose callback decodes each checked frame
 * and keeps it.
 */
#include "capturedecode.h"

#include "framedecoder.h"
#include "framescanner.h"

DecodedCapture decodeCapture(const QByteArray &bytes)
{
    DecodedCapture result;
    FrameScanner scanner;
    scanner.append(bytes);
    const FrameScanner::Tick tick = scanner.tick(
        [&result](const PumpFrame &frame, FrameKind::Code kind) {
            // A refused frame is not kept, and its kind stays open for a later frame.
            if (!decodeFrame(frame, kind, result.data))
                return false;
            result.frames << frame;
            return true;
        },
        FrameScanner::Line::Closed);
    result.kinds = tick.decodedKinds;
    result.complete = scanner.complete();
    return result;
}
