#include "framescanner.h"

#include "runningsums.h"

#include <cstring>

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

bool FrameScanner::received(FrameKind::Code kind) const
{
    const int index = FrameKind::indexOf(kind);
    return index >= 0 && m_kindReceived[size_t(index)];
}

FrameScanner::Tick FrameScanner::tick(const FrameDecoder &decode, Line line)
{
    m_idleTicks = m_bytesSinceTick ? 0 : m_idleTicks + 1;
    m_bytesSinceTick = false;
    const bool waitForRest = line == Line::Open && m_idleTicks < staleTicks;

    Tick result;
    const char *data = m_rxBuffer.constData();
    const qsizetype size = m_rxBuffer.size();
    // Checksums come from running sums: noise full of headers with large lengths would
    // otherwise cost a pass over up to 64 KiB for every byte dropped.
    RunningSums sums(data);
    // Read position; the consumed prefix is cut off once at the end, keeping the tick linear.
    qsizetype pos = 0;
    while (size - pos > FrameEnvelope::headerSize) {
        if (data[pos] != FrameEnvelope::startByte) {
            // Bytes that cannot start a frame go in one step, up to the next start byte.
            const void *next = std::memchr(data + pos + 1, FrameEnvelope::startByte, size_t(size - pos - 1));
            pos = next ? static_cast<const char *>(next) - data : size;
            continue;
        }
        const QByteArrayView head(data + pos, size - pos);
        const FrameKind::Code kind = frameKind(head);
        if (kind == FrameKind::None) {
            ++pos;
            continue;
        }
        int length = 0;
        const TakeResult taken = checkCandidate(
            head, kind, [&sums, pos](qsizetype from, qsizetype to) { return sums.between(pos + from, pos + to); },
            &length);
        if (taken == TakeResult::Bad) {
            ++pos;
            continue;
        }
        if (taken == TakeResult::Incomplete) {
            // A corrupt length must not block the frames behind it once the line has gone quiet.
            if (!waitForRest) {
                ++pos;
                continue;
            }
            break;
        }
        const size_t index = size_t(FrameKind::indexOf(kind));
        if (m_kindReceived[index]) {
            pos += length;
            continue;
        }
        // Copied only now: most candidates in noise fail their checksum and cost no allocation.
        if (!decode(head.first(length).toByteArray(), kind)) {
            ++pos;
            continue;
        }
        pos += length;
        m_kindReceived[index] = true;
        ++m_kindsReceived;
        result.decodedKinds << kind;
    }
    pos = qMin(pos, size);
    // Dropping the front only moves the start of the buffer: no copy, and the next append reuses
    // the space instead of allocating for every read of the line.
    m_rxBuffer.remove(0, pos);
    m_consumed += pos;

    result.progress = m_kindsReceived;
    return result;
}
