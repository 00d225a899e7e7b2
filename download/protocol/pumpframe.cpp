/*
 * Supplies the length floor that checkCandidate applies before it looks for the checksum, and a
 * plain way to cut out one frame.
 */
#include "pumpframe.h"

int minimumFrameLength(FrameKind::Code kind)
{
    // The checksum must lie behind the last field the decoder reads.
    switch (kind) {
    // Last code byte 14, plus 1, plus 5 trailer bytes: 20. Parameter frames need 65 in the same
    // way.
    case FrameKind::Identity: return FrameEnvelope::lengthToRead(IdentityLayout::lastFieldByte);
    case FrameKind::SystemParameters: return FrameEnvelope::lengthToRead(ParameterLayout::lastFieldByte);
    default: return FrameEnvelope::minimumLength;
    }
}

TakeResult takeFrame(QByteArrayView bytes, PumpFrame *frame)
{
    int length = 0;
    const TakeResult result = checkCandidate(bytes, frameKind(bytes), [bytes](qsizetype from, qsizetype to) {
        quint32 sum = 0;
        for (qsizetype i = from; i < to; ++i)
            sum += quint8(bytes[i]);
        return sum;
    }, &length);
    // On any other result the caller's frame stays untouched.
    if (result == TakeResult::Frame)
        *frame = bytes.first(length).toByteArray();
    return result;
}
