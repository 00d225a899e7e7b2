#pragma once

#include "downloadeddata.h"
#include "framekind.h"
#include "pumpframe.h"

#include <QByteArray>
#include <QList>

// What the bytes of a whole line (a capture) decode to.
struct DecodedCapture {
    DownloadedData data;
    QList<FrameKind::Code> kinds; // decoded, in arrival order
    QList<PumpFrame> frames;      // the decoded frames, in arrival order
    bool complete = false;        // all six kinds
};

// Decodes a capture as a live download does: the same scan and decoders, with the line closed
// after the last byte.
DecodedCapture decodeCapture(const QByteArray &bytes);
