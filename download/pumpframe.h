#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// One checked frame exactly as received, start byte to trailer.
using PumpFrame = QByteArray;

// Envelope: 0x55, kind byte, u16 length L, body, u16 checksum at L-5, three trailer bytes.
namespace FrameEnvelope {
inline constexpr int headerSize = 4;
inline constexpr int minimumLength = 9;
inline constexpr char startByte = 0x55;
} // namespace FrameEnvelope

// Unsigned little-endian 16-bit value at offset.
inline quint16 readU16(QByteArrayView bytes, qsizetype offset)
{
    return quint16(quint8(bytes[offset]) | (quint8(bytes[offset + 1]) << 8));
}

// The FrameKind code of the bytes at the head, or FrameKind::None. Needs at least two bytes.
int frameKind(QByteArrayView head);

// The shortest length a frame of this kind may have: the envelope plus the fields its decoder reads.
int minimumFrameLength(int kind);

enum class TakeResult {
    Frame,      // complete and the checksum matches
    Bad,        // checksum wrong, or a length that cannot hold the kind's fields
    Incomplete, // fewer than L bytes so far
};

// Sum of the bytes at offsets [from, to) of the candidate, modulo 2^32.
using ByteSum = std::function<quint32(qsizetype from, qsizetype to)>;

// Cuts the frame at the head of bytes (which start with a known kind). Never reads past L.
// bodySum, when given, replaces the plain loop over the body (the scanner keeps running sums,
// so a flood of headers with large lengths stays linear).
TakeResult takeFrame(QByteArrayView bytes, PumpFrame *frame, const ByteSum &bodySum = {});
