#pragma once

#include "downloadeddata.h"
#include "framekind.h"
#include "pumpframe.h"

// Decodes a checked frame of the given kind into data. A frame too short for its kind's
// fields is rejected; no byte beyond the frame is read. Unknown kinds change nothing.
bool decodeFrame(const PumpFrame &frame, FrameKind::Code kind, DownloadedData &data);
