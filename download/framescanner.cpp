#include "framescanner.h"

#include "framekind.h"

#include <vector>

void FrameScanner::append(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    m_rxBuffer.append(bytes);
    m_bytesSinceTick = true;
}

void FrameScanner::reset()
{
    *this = FrameScanner();
}

bool FrameScanner::received(int kind) const
{
    const int index = FrameKind::indexOf(kind);
    return index >= 0 && m_kindReceived[size_t(index)];
}

FrameScanner::Tick FrameScanner::tick(const FrameDecoder &decode)
{
    m_idleTicks = m_bytesSinceTick ? 0 : m_idleTicks + 1;
    m_bytesSinceTick = false;

    Tick result;
    // Running sums make each candidate's checksum O(1): noise full of headers with large
    // lengths would otherwise cost a pass over up to 64 KiB per dropped byte.
    std::vector<quint32> prefixSums(size_t(m_rxBuffer.size()) + 1);
    for (qsizetype i = 0; i < m_rxBuffer.size(); ++i)
        prefixSums[size_t(i) + 1] = prefixSums[size_t(i)] + quint8(m_rxBuffer[i]);

    // Read position; the consumed prefix is cut off once at the end, keeping the tick linear.
    qsizetype pos = 0;
    while (m_rxBuffer.size() - pos > FrameEnvelope::headerSize) {
        const QByteArrayView head(m_rxBuffer.constData() + pos, m_rxBuffer.size() - pos);
        const int kind = frameKind(head);
        if (kind == FrameKind::None) {
            ++pos;
            continue;
        }
        PumpFrame frame;
        const TakeResult taken = takeFrame(head, &frame, prefixSums.data() + pos);
        if (taken == TakeResult::Bad) {
            ++pos;
            continue;
        }
        if (taken == TakeResult::Incomplete) {
            // A corrupt length must not block the frames behind it once the line has gone quiet.
            if (m_idleTicks >= staleTicks) {
                ++pos;
                continue;
            }
            break;
        }
        const size_t index = size_t(FrameKind::indexOf(kind));
        if (m_kindReceived[index]) {
            pos += frame.size();
            continue;
        }
        if (!decode(frame, kind)) {
            ++pos;
            continue;
        }
        pos += frame.size();
        m_kindReceived[index] = true;
        ++m_kindsReceived;
        result.decodedKinds << kind;
    }
    m_rxBuffer.remove(0, pos);
    m_consumed += pos;

    result.progress = m_kindsReceived;
    if (m_kindsReceived == int(m_kindReceived.size())) {
        if (m_finishTicks < 1) {
            ++m_finishTicks;
            result.phase = Phase::Finishing;
        } else {
            result.phase = Phase::Save;
        }
    }
    return result;
}
