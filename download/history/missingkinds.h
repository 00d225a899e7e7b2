#pragma once

#include "framekind.h"

#include <QString>

#include <functional>

// "未收到：报警记录" for the kinds not received yet, in scan order; empty when none is missing.
QString missingKindsText(const std::function<bool(FrameKind::Code)> &received);
