#include "headernoise.h"

#include "pumpencoder.h"

#include <QRandomGenerator>

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr char startByte = 0x55;
// Longer than the largest length a header can give (0xFFFF).
constexpr qsizetype calmTail = 0x10000 + 16;

bool isKindByte(char byte)
{
    return std::find(PumpEncoder::kinds.begin(), PumpEncoder::kinds.end(), quint8(byte)) != PumpEncoder::kinds.end();
}

// Writes the noise byte by byte, tracking every candidate frame so that the low byte at its
// checksum position never equals the low byte of its sum.
class NoiseBuilder
{
public:
    NoiseBuilder(qsizetype size, quint32 seed) : m_size(size), m_random(seed) { m_noise.reserve(size); }

    QByteArray build()
    {
        while (m_noise.size() < m_size) {
            const bool calm = m_noise.size() >= m_size - calmTail;
            if (!calm && m_random.bounded(8) == 0 && !checksumWithin(4))
                appendHeader();
            else
                appendFree(calm);
        }
        if (!m_pending.empty())
            qFatal("noise block too short for its headers");
        return m_noise;
    }

private:
    struct Candidate {
        int length;
        quint32 sumBeforeBody; // sum of all bytes before the candidate's body
    };

    bool checksumWithin(qsizetype n) const
    {
        const auto next = m_pending.lower_bound(m_noise.size());
        return next != m_pending.end() && next->first < m_noise.size() + n;
    }

    // Low bytes that would give a candidate whose checksum starts here a good checksum.
    std::vector<char> forbiddenHere() const
    {
        std::vector<char> bytes;
        const auto [first, last] = m_pending.equal_range(m_noise.size());
        for (auto it = first; it != last; ++it)
            bytes.push_back(char((quint32(it->second.length) + m_sum - it->second.sumBeforeBody) & 0xFF));
        return bytes;
    }

    void appendHeader()
    {
        const quint8 kind = PumpEncoder::kinds[size_t(m_random.bounded(int(PumpEncoder::kinds.size())))];
        // Short lengths are rejected at once, middling ones are summed, long ones keep the scan waiting.
        const int pick = m_random.bounded(10);
        const int length = pick < 2 ? m_random.bounded(0, 9) : pick < 7 ? m_random.bounded(9, 400) : m_random.bounded(400, 0x10000);
        for (char byte : {startByte, char(kind), char(length & 0xFF), char(length >> 8)})
            append(byte);
    }

    void appendFree(bool calm)
    {
        const std::vector<char> forbidden = forbiddenHere();
        char byte;
        do {
            byte = char(m_random.bounded(256));
        } while ((calm && byte == startByte) || std::find(forbidden.begin(), forbidden.end(), byte) != forbidden.end());
        append(byte);
    }

    void append(char byte)
    {
        const std::vector<char> forbidden = forbiddenHere();
        if (std::find(forbidden.begin(), forbidden.end(), byte) != forbidden.end())
            qFatal("noise would hold a frame with a good checksum");
        m_pending.erase(m_noise.size());
        m_noise.append(byte);
        m_sum += quint8(byte);
        // Any 0x55 and kind byte start a candidate, whether placed on purpose or by chance.
        const qsizetype end = m_noise.size();
        if (end < 4 || m_noise.at(end - 4) != startByte || !isKindByte(m_noise.at(end - 3)))
            return;
        const int length = quint8(m_noise.at(end - 2)) | (quint8(m_noise.at(end - 1)) << 8);
        if (length >= 9)
            m_pending.emplace(end - 4 + length - 5, Candidate{length, m_sum});
    }

    qsizetype m_size;
    QRandomGenerator m_random;
    QByteArray m_noise;
    quint32 m_sum = 0;
    std::multimap<qsizetype, Candidate> m_pending; // by the position where the checksum starts
};

} // namespace

QByteArray headerNoise(qsizetype size, quint32 seed)
{
    return NoiseBuilder(size, seed).build();
}
