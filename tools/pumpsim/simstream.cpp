#include "simstream.h"

#include <QRandomGenerator>

// A copy of a frame that the receiver must reject: its first body byte changed, or, without a
// body, its checksum.
static QByteArray corrupted(QByteArray frame, bool hasBody)
{
    if (!hasBody)
        return PumpEncoder::withChecksumBroken(frame);
    frame[PumpEncoder::headerSize] = char(quint8(frame[PumpEncoder::headerSize]) ^ 0x01);
    return frame;
}

// A valid frame of the same kind with different content, which the receiver must ignore.
static QByteArray altered(quint8 kind, QByteArray body)
{
    if (!body.isEmpty())
        body[0] = char(quint8(body[0]) ^ 0x01);
    return PumpEncoder::frame(kind, body);
}

QByteArray pumpStream(const SimPump &pump, const StreamOptions &options)
{
    QRandomGenerator noise(options.seed);
    QByteArray stream;
    for (char kindByte : options.order) {
        const quint8 kind = quint8(kindByte);
        for (int i = 0; i < options.noiseBytes; ++i)
            stream.append(char(noise.bounded(256)));
        const QByteArray body = PumpEncoder::body(pump, kind);
        const QByteArray frame = PumpEncoder::frame(kind, body);
        if (options.corruptKinds.contains(kindByte))
            stream.append(corrupted(frame, !body.isEmpty()));
        stream.append(frame);
        if (options.repeatKinds.contains(kindByte))
            stream.append(altered(kind, body));
    }
    return stream;
}

QList<QByteArray> evenPieces(const QByteArray &bytes, int size)
{
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += size)
        pieces << bytes.mid(at, size);
    return pieces;
}

QList<QByteArray> oddPieces(const QByteArray &bytes, quint32 seed)
{
    static const int sizes[] = {1, 2, 3, 5, 7, 11, 13};
    QList<QByteArray> pieces;
    qsizetype at = 0;
    for (size_t step = seed; at < bytes.size(); ++step) {
        const int size = sizes[step % std::size(sizes)];
        pieces << bytes.mid(at, size);
        at += size;
    }
    return pieces;
}
