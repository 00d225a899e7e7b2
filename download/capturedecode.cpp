/*
 * Decodes a finished capture with the same scanner and frame decoder that a live download uses.
 */
#include "capturedecode.h"

#include "framedecoder.h"
#include "framescanner.h"

DecodedCapture decodeCapture(const QByteArray &bytes)
{
    DecodedCapture result;
    FrameScanner scanner;
    scanner.append(bytes);
    // Closed says that no more bytes will come, so a single tick suffices.
    const FrameScanner::Tick tick = scanner.tick(
        [&result](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, result.data); },
        FrameScanner::Line::Closed);
    result.kinds = tick.decodedKinds;
    result.complete = scanner.complete();
    return result;
}
