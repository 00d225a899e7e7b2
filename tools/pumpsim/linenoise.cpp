#include "linenoise.h"

#include "pumpencoder.h"

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <vector>

namespace LineNoise {

namespace {

// Longer than the largest length a header can announce (0xFFFF), with room for a false frame begun
// just before it.
constexpr qsizetype calmTail = 0x10000 + 256;
// A false start is a whole frame with a failing checksum once in this many; otherwise a header.
constexpr int wholeFrameOneIn = 3;
constexpr int largestFalseBody = 64;

bool isKindByte(char byte)
{
    return std::find(PumpEncoder::kinds.begin(), PumpEncoder::kinds.end(), quint8(byte)) != PumpEncoder::kinds.end();
}

// Writes the noise byte by byte, tracking every candidate frame (any start byte followed by a kind
// byte, placed or by chance) so that the byte at its checksum's low position never completes a
// good checksum.
class NoiseBuilder
{
public:
    NoiseBuilder(qsizetype size, quint32 seed, Shape shape) : m_size(size), m_shape(shape), m_random(seed)
    {
        m_noise.reserve(size);
    }

    QByteArray build()
    {
        while (m_noise.size() < m_size) {
            if (!calmHere() && m_shape.bytesPerFalseStart > 0 && m_random.bounded(m_shape.bytesPerFalseStart) == 0)
                appendFalseStart();
            else
                appendAllowed(char(m_random.bounded(256)));
        }
        m_noise.truncate(m_size);
        if (m_shape.calmEnd && !m_pending.empty())
            qFatal("noise block too short for its false frames");
        return m_noise;
    }

private:
    struct Candidate {
        int length;
        quint32 sumBeforeBody; // sum of all bytes before the candidate's body
    };

    quint8 randomKind() { return PumpEncoder::kinds[size_t(m_random.bounded(int(PumpEncoder::kinds.size())))]; }

    QByteArray randomBody(int size)
    {
        QByteArray body;
        for (int i = 0; i < size; ++i)
            body.append(char(m_random.bounded(256)));
        return body;
    }

    void appendFalseStart()
    {
        QByteArray piece;
        if (m_random.bounded(wholeFrameOneIn) == 0) {
            piece = PumpEncoder::withChecksumBroken(
                PumpEncoder::frame(randomKind(), randomBody(m_random.bounded(largestFalseBody + 1))));
        } else {
            const int pick = m_random.bounded(10);
            const int length = pick < 2 ? m_random.bounded(0, 9) : pick < 7 ? m_random.bounded(9, 400) : m_random.bounded(400, 0x10000);
            piece = PumpEncoder::header(randomKind(), quint16(length));
        }
        for (char byte : piece)
            appendAllowed(byte);
    }

    bool calmHere() const { return m_shape.calmEnd && m_noise.size() >= m_size - calmTail; }

    // Outside false starts, a plain shape makes no header at all.
    bool startsHeader(char byte) const
    {
        return m_shape.bytesPerFalseStart == 0 && !m_noise.isEmpty() && quint8(m_noise.back()) == PumpEncoder::startByte
            && isKindByte(byte);
    }

    // Low bytes that would give a candidate whose checksum starts here a good checksum.
    bool forbiddenHere(char byte) const
    {
        const auto [first, last] = m_pending.equal_range(m_noise.size());
        for (auto it = first; it != last; ++it) {
            const quint16 good = PumpEncoder::checksum(quint32(it->second.length), m_sum - it->second.sumBeforeBody);
            if (quint8(byte) == (good & 0xFF))
                return true;
        }
        return false;
    }

    // Appends byte, or the next byte value after it that keeps every candidate's checksum wrong
    // and the shape's promises: a changed byte of a false frame is still noise.
    void appendAllowed(char byte)
    {
        while (forbiddenHere(byte) || startsHeader(byte) || (calmHere() && quint8(byte) == PumpEncoder::startByte))
            byte = char(quint8(byte) + 1);
        m_pending.erase(m_noise.size());
        m_noise.append(byte);
        m_sum += quint8(byte);
        const qsizetype end = m_noise.size();
        if (end < PumpEncoder::headerSize || quint8(m_noise.at(end - 4)) != PumpEncoder::startByte
            || !isKindByte(m_noise.at(end - 3)))
            return;
        const int length = quint8(m_noise.at(end - 2)) | (quint8(m_noise.at(end - 1)) << 8);
        if (length >= PumpEncoder::headerSize + PumpEncoder::trailerSize)
            m_pending.emplace(end - PumpEncoder::headerSize + length - PumpEncoder::trailerSize, Candidate{length, m_sum});
    }

    qsizetype m_size;
    Shape m_shape;
    QRandomGenerator m_random;
    QByteArray m_noise;
    quint32 m_sum = 0;
    std::multimap<qsizetype, Candidate> m_pending; // by the position where the checksum starts
};

} // namespace

QByteArray noise(qsizetype size, quint32 seed, Shape shape)
{
    return NoiseBuilder(size, seed, shape).build();
}

QByteArray amid(const QList<QByteArray> &frames, qsizetype gap, quint32 seed, Shape shape)
{
    QByteArray bytes = noise(gap, seed, shape);
    for (const QByteArray &frame : frames)
        bytes += frame + noise(gap, ++seed, shape);
    return bytes;
}

} // namespace LineNoise
