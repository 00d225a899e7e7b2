#pragma once

#include <QString>

#include <array>

// A frame's kind: start byte 0x55 and kind byte read as one big-endian number.
namespace FrameKind {
enum Code : int {
    None = -1,
    Identity = 0x55FA,          // 22010
    SystemParameters = 0x55F1,  // 22001
    BolusRecords = 0x55F2,      // 22002
    DailyTotalRecords = 0x55F6, // 22006
    PrimingRecords = 0x55F3,    // 22003
    AlarmRecords = 0x55F7,      // 22007
};

inline constexpr int count = 6;
// The order in which the scan tests the kinds.
inline constexpr std::array<Code, count> all{Identity, SystemParameters, BolusRecords,
                                            DailyTotalRecords, PrimingRecords, AlarmRecords};
// The order in which a download's kinds are saved (the identity frame writes no rows of its own).
inline constexpr std::array<Code, 5> saveOrder{SystemParameters, BolusRecords, DailyTotalRecords,
                                               PrimingRecords, AlarmRecords};

// Position of a kind in `all`, or -1.
constexpr int indexOf(Code kind)
{
    for (int i = 0; i < count; ++i)
        if (all[size_t(i)] == kind)
            return i;
    return -1;
}

// The kind that a start byte 0x55 followed by this kind byte announces, or None.
Code fromKindByte(quint8 kindByte);

// Shown in the download dialog when a kind is first received.
QString progressText(Code kind);
} // namespace FrameKind
