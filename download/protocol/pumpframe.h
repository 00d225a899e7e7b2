#pragma once

#include "framekind.h"
#include "framelayout.h"

#include <QByteArray>
#include <QByteArrayView>

// One checked frame exactly as received, start byte to trailer.
using PumpFrame = QByteArray;

// Unsigned little-endian 16-bit value at offset.
inline quint16 readU16(QByteArrayView bytes, qsizetype offset)
{
    return quint16(quint8(bytes[offset]) | (quint8(bytes[offset + 1]) << 8));
}

// The kind of the bytes at the head, or FrameKind::None. Needs at least two bytes.
inline FrameKind::Code frameKind(QByteArrayView head)
{
    if (head.size() < 2 || head[0] != FrameEnvelope::startByte)
        return FrameKind::None;
    return FrameKind::fromKindByte(quint8(head[1]));
}

// The shortest length a frame of this kind may have: the envelope plus the fields its decoder reads.
int minimumFrameLength(FrameKind::Code kind);

enum class TakeResult {
    Frame,      // complete and the checksum matches
    Bad,        // checksum wrong, or a length that cannot hold the kind's fields
    Incomplete, // fewer than L bytes so far
};

// Checks the candidate at the head of bytes, which starts with a frame of kind. Never reads past
// its length L. bodySum(from, to) gives the sum of the bytes [from, to) of the candidate: the scan
// passes running sums so that a flood of headers with large lengths stays linear. On Frame,
// *length is L.
template <typename BodySum>
TakeResult checkCandidate(QByteArrayView bytes, FrameKind::Code kind, BodySum &&bodySum, int *length)
{
    *length = readU16(bytes, FrameEnvelope::lengthOffset);
    if (*length < minimumFrameLength(kind))
        return TakeResult::Bad;
    if (bytes.size() < *length)
        return TakeResult::Incomplete;
    const int checksumAt = *length - FrameEnvelope::trailerSize;
    const quint32 sum = quint32(*length) + bodySum(qsizetype(FrameEnvelope::headerSize), qsizetype(checksumAt));
    // The field is 16 bits wide, so only the low 16 bits of the sum can match.
    return quint16(sum) == readU16(bytes, checksumAt) ? TakeResult::Frame : TakeResult::Bad;
}

// Cuts the frame at the head of bytes (which start with a known kind), summing its body plainly.
TakeResult takeFrame(QByteArrayView bytes, PumpFrame *frame);
