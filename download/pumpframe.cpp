#include "pumpframe.h"

#include "framekind.h"

int frameKind(QByteArrayView head)
{
    if (head.size() < 2 || head[0] != FrameEnvelope::startByte)
        return FrameKind::None;
    const int code = (0x55 << 8) | quint8(head[1]);
    return FrameKind::indexOf(code) >= 0 ? code : FrameKind::None;
}

int minimumFrameLength(int kind)
{
    // Checksum at L-5 must lie behind the last field read: identity reads to 14, parameters to 59.
    switch (kind) {
    case FrameKind::Identity: return 14 + 6;
    case FrameKind::SystemParameters: return 59 + 6;
    default: return FrameEnvelope::minimumLength;
    }
}

TakeResult takeFrame(QByteArrayView bytes, PumpFrame *frame, const ByteSum &bodySum)
{
    const int length = readU16(bytes, 2);
    if (length < minimumFrameLength(frameKind(bytes)))
        return TakeResult::Bad;
    if (bytes.size() < length)
        return TakeResult::Incomplete;
    const int bodyEnd = length - 5;
    quint32 sum = quint32(length);
    if (bodySum) {
        sum += bodySum(FrameEnvelope::headerSize, bodyEnd);
    } else {
        for (int i = FrameEnvelope::headerSize; i < bodyEnd; ++i)
            sum += quint8(bytes[i]);
    }
    // The field is 16 bits wide, so only the low 16 bits of the sum can match.
    if (quint16(sum) != readU16(bytes, length - 5))
        return TakeResult::Bad;
    *frame = bytes.first(length).toByteArray();
    return TakeResult::Frame;
}
