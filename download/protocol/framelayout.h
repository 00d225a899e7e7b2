#pragma once

// Byte offsets inside a frame (byte 0 is the start byte, the body begins at 4). The decoders read
// at these offsets and the minimum lengths are derived from the last of them, so the two agree.

// Envelope: 0x55, kind byte, u16 length L, body, u16 checksum at L-5, three trailer bytes.
namespace FrameEnvelope {
inline constexpr char startByte = 0x55;
inline constexpr int lengthOffset = 2;
inline constexpr int headerSize = 4;
// Checksum (2 bytes) and trailer (3 bytes) after the body.
inline constexpr int trailerSize = 5;
inline constexpr int minimumLength = headerSize + trailerSize;
// The shortest frame whose body holds a field ending at lastFieldByte.
inline constexpr int lengthToRead(int lastFieldByte)
{
    return lastFieldByte + 1 + trailerSize;
}
} // namespace FrameEnvelope

// Identity frame: the body code as 11 nibbles, one per byte.
namespace IdentityLayout {
inline constexpr int firstCodeByte = 4;
inline constexpr int lastCodeByte = 14;
inline constexpr int lastFieldByte = lastCodeByte;
} // namespace IdentityLayout

// System-parameter frame. "u16" fields are little-endian; the others are single bytes.
namespace ParameterLayout {
inline constexpr int year = 4; // BCD, as are the four after it
inline constexpr int month = 5;
inline constexpr int day = 6;
inline constexpr int hour = 7;
inline constexpr int minute = 8;
inline constexpr int boxVolume = 10;    // u16, tenths
inline constexpr int infuseMode = 12;
inline constexpr int bolusSetting = 13; // u16, tenths
inline constexpr int firstBasalRate = 19; // one byte per period, tenths
inline constexpr int basalPeriods = 24;
inline constexpr int tempBasalSteps = firstBasalRate + basalPeriods; // steps of 25 %
inline constexpr int tempBasalMinutes = 44; // u16
inline constexpr int dayInfused = 46;   // u16, tenths
inline constexpr int paramWord48 = 48;  // u16
inline constexpr int paramByte50 = 50;
inline constexpr int maxBasal = 51;     // tenths
inline constexpr int maxBolus = 52;     // u16, tenths
inline constexpr int maxDaily = 54;     // u16, tenths
inline constexpr int paramByte56 = 56;
inline constexpr int insulinCoef = 57;  // tenths
inline constexpr int choCoef = 58;      // tenths
inline constexpr int targetBlood = 59;  // tenths
inline constexpr int lastFieldByte = targetBlood;
} // namespace ParameterLayout

// Record frames: 8-byte records one after another from the body's start.
namespace RecordLayout {
inline constexpr int firstRecord = 4;
inline constexpr int size = 8;
// Offsets within a record.
inline constexpr int year = 0; // BCD, as are the four after it
inline constexpr int month = 1;
inline constexpr int day = 2;
inline constexpr int hour = 3;
inline constexpr int minute = 4;
inline constexpr int value = 6; // u16 amount in tenths; for alarms the code byte alone
} // namespace RecordLayout
