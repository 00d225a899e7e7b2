#include "scanchecker.h"

#include "framedecoder.h"
#include "framekind.h"
#include "framescanner.h"
#include "runningsums.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr int kindCount = int(FrameKind::all.size());
constexpr int maxSteps = 0x0F;
constexpr int chunkMask = 0x3F;
constexpr int quietShift = 6;
// Candidates of one stream whose two checksum paths are compared; all of them in a shorter stream.
constexpr int comparedCandidates = 16;
// Chunks played as the control bytes say; several frames' worth even one byte at a time.
constexpr int maxChunks = 256;

// Why a frame handed to the decoder is not a checked frame of its kind, or empty.
QString frameFault(const PumpFrame &frame, FrameKind::Code kind)
{
    // Size first: the other checks read the header and the checksum field.
    if (frame.size() < minimumFrameLength(kind))
        return QStringLiteral("frame of %1 bytes is shorter than its kind allows").arg(frame.size());
    if (frameKind(frame) != kind)
        return QStringLiteral("frame header does not match kind %1").arg(kind, 0, 16);
    const int length = readU16(frame, 2);
    if (frame.size() != length)
        return QStringLiteral("frame of %1 bytes has length field %2").arg(frame.size()).arg(length);
    quint32 sum = quint32(length);
    for (qsizetype i = FrameEnvelope::headerSize; i < length - 5; ++i)
        sum += quint8(frame[i]);
    if (quint16(sum) != readU16(frame, length - 5))
        return QStringLiteral("frame checksum does not match");
    return {};
}

// Both ways of summing a candidate's body must cut the same frames. Comparing at every candidate
// is quadratic in the stream's length, so a long stream is compared at its first and last
// candidates and a sample that its own bytes choose: the fuzzer can still steer a disagreement
// into the sample.
QString comparePaths(QByteArrayView stream)
{
    QList<qsizetype> candidates;
    // Only a start byte can begin a candidate; memchr finds them without touching each byte.
    const qsizetype lastStart = stream.size() - FrameEnvelope::headerSize - 1;
    for (qsizetype pos = 0; pos <= lastStart; ++pos) {
        const void *start = std::memchr(stream.data() + pos, FrameEnvelope::startByte, size_t(lastStart - pos + 1));
        if (!start)
            break;
        pos = static_cast<const char *>(start) - stream.data();
        if (frameKind(stream.sliced(pos)) != FrameKind::None)
            candidates << pos;
    }
    if (candidates.size() > comparedCandidates) {
        // The first and the last (often cut short by the stream's end) always, the rest chosen.
        QList<qsizetype> sample{candidates.first(), candidates.last()};
        quint32 pick = 0;
        while (sample.size() < comparedCandidates) {
            // The byte behind the last pick (its length field) chooses the next one.
            pick = pick * 31 + quint8(stream[candidates.at(pick % candidates.size()) + FrameEnvelope::lengthOffset]) + 1;
            sample << candidates.at(pick % candidates.size());
        }
        // Running sums only move forward.
        std::sort(sample.begin(), sample.end());
        candidates = sample;
    }
    RunningSums sums(stream.data());
    for (qsizetype pos : candidates) {
        const QByteArrayView head = stream.sliced(pos);
        PumpFrame plain;
        int runningLength = 0;
        const TakeResult plainResult = takeFrame(head, &plain);
        const TakeResult runningResult = checkCandidate(
            head, frameKind(head),
            [&sums, pos](qsizetype from, qsizetype to) { return sums.between(pos + from, pos + to); },
            &runningLength);
        if (plainResult != runningResult || (plainResult == TakeResult::Frame && plain.size() != runningLength))
            return QStringLiteral("takeFrame with and without running sums disagree at offset %1").arg(pos);
    }
    return {};
}

// The scanner under test beside what it must have done with the bytes given so far.
class ScanRun
{
public:
    // Appends chunk (if any), ticks once and checks the result.
    void step(QByteArrayView chunk);
    // After staleTicks quiet ticks nothing may be left but a tail too short for a header.
    void checkDrained();

    QString violation;
    int kindsDecoded() const { return m_scanner.kindsReceived(); }

private:
    bool decode(const PumpFrame &frame, FrameKind::Code kind);
    void checkTick(const FrameScanner::Tick &tick);
    void fail(const QString &why)
    {
        if (violation.isEmpty())
            violation = QStringLiteral("tick %1: %2").arg(m_ticks).arg(why);
    }

    FrameScanner m_scanner;
    DownloadedData m_data;
    QByteArray m_appended;
    std::array<bool, kindCount> m_decoded{};
    QList<FrameKind::Code> m_decodedThisTick;
    qint64 m_consumedBefore = 0;
    int m_quietTicks = 0;
    bool m_bytesSinceTick = false;
    int m_ticks = 0;
};

void ScanRun::step(QByteArrayView chunk)
{
    if (!chunk.isEmpty()) {
        // The scanner copies what it keeps, so the chunk need not be copied first.
        m_scanner.append(QByteArray::fromRawData(chunk.data(), chunk.size()));
        m_appended.append(chunk);
        m_bytesSinceTick = true;
    }
    m_quietTicks = m_bytesSinceTick ? 0 : m_quietTicks + 1;
    m_bytesSinceTick = false;
    ++m_ticks;
    m_decodedThisTick.clear();
    const FrameScanner::Tick tick =
        m_scanner.tick([this](const PumpFrame &frame, FrameKind::Code kind) { return decode(frame, kind); });
    checkTick(tick);
}

bool ScanRun::decode(const PumpFrame &frame, FrameKind::Code kind)
{
    const int index = FrameKind::indexOf(kind);
    if (index < 0) {
        fail(QStringLiteral("decoder called with unknown kind %1").arg(kind));
        return false;
    }
    if (m_decoded[size_t(index)])
        fail(QStringLiteral("kind %1 handed to the decoder again").arg(kind, 0, 16));
    const QString fault = frameFault(frame, kind);
    if (!fault.isEmpty()) {
        fail(fault);
        return false;
    }
    if (m_appended.indexOf(frame, m_consumedBefore) < 0)
        fail(QStringLiteral("decoded frame is not among the unconsumed bytes"));
    // An exactly sized copy, so that AddressSanitizer sees any read past the frame.
    const std::vector<char> exact(frame.begin(), frame.end());
    const bool accepted = decodeFrame(QByteArray::fromRawData(exact.data(), qsizetype(exact.size())), kind, m_data);
    if (accepted) {
        m_decoded[size_t(index)] = true;
        m_decodedThisTick << kind;
    }
    return accepted;
}

void ScanRun::checkTick(const FrameScanner::Tick &tick)
{
    // Not QList::operator==: Qt 6.4 passes a null pointer to memcmp for an empty list.
    if (!std::equal(tick.decodedKinds.begin(), tick.decodedKinds.end(), m_decodedThisTick.begin(),
                    m_decodedThisTick.end()))
        fail(QStringLiteral("decodedKinds differ from the frames the decoder accepted"));

    const qint64 consumed = m_scanner.consumedBytes();
    if (consumed < m_consumedBefore)
        fail(QStringLiteral("consumed bytes went back from %1 to %2").arg(m_consumedBefore).arg(consumed));
    if (m_scanner.pendingBytes() + consumed != m_appended.size()) {
        fail(QStringLiteral("pending %1 + consumed %2 != appended %3")
                 .arg(m_scanner.pendingBytes())
                 .arg(consumed)
                 .arg(m_appended.size()));
        return; // the checks below index the appended bytes by consumed
    }
    m_consumedBefore = consumed;

    int decoded = 0;
    for (int i = 0; i < kindCount; ++i) {
        decoded += m_decoded[size_t(i)] ? 1 : 0;
        if (m_scanner.received(FrameKind::all[size_t(i)]) != m_decoded[size_t(i)])
            fail(QStringLiteral("received(%1) disagrees with the decoder").arg(FrameKind::all[size_t(i)], 0, 16));
    }
    if (tick.progress != decoded || m_scanner.kindsReceived() != decoded || tick.progress > kindCount)
        fail(QStringLiteral("progress %1, kindsReceived %2, kinds decoded %3")
                 .arg(tick.progress)
                 .arg(m_scanner.kindsReceived())
                 .arg(decoded));

    if (m_scanner.complete() != (decoded == kindCount))
        fail(QStringLiteral("complete() disagrees with %1 kinds decoded").arg(decoded));

    // The scan may stop short of the end only to wait for the rest of a frame, and only while
    // the line has been quiet for fewer than staleTicks ticks.
    const QByteArrayView rest = QByteArrayView(m_appended).sliced(consumed);
    if (rest.size() > FrameEnvelope::headerSize) {
        PumpFrame frame;
        if (m_quietTicks >= FrameScanner::staleTicks)
            fail(QStringLiteral("%1 bytes left after %2 quiet ticks").arg(rest.size()).arg(m_quietTicks));
        else if (frameKind(rest) == FrameKind::None || takeFrame(rest, &frame) != TakeResult::Incomplete)
            fail(QStringLiteral("scan stopped before %1 bytes without an incomplete frame at the head").arg(rest.size()));
    }
}

void ScanRun::checkDrained()
{
    for (int i = 0; i < FrameScanner::staleTicks; ++i)
        step({});
    if (m_scanner.pendingBytes() > FrameEnvelope::headerSize)
        fail(QStringLiteral("%1 bytes still pending after the line went quiet").arg(m_scanner.pendingBytes()));
}

} // namespace

ScanReport checkScan(QByteArrayView input)
{
    const QByteArrayView afterCount = input.isEmpty() ? input : input.sliced(1);
    const qsizetype stepCount = input.isEmpty() ? 0 : qMin<qsizetype>(quint8(input[0]) & maxSteps, afterCount.size());
    const QByteArrayView steps = afterCount.first(stepCount);
    // An exactly sized copy, so that AddressSanitizer sees any read past the stream.
    const std::vector<char> copy(afterCount.begin() + stepCount, afterCount.end());
    const QByteArrayView stream(copy.data(), qsizetype(copy.size()));

    ScanReport report;
    report.violation = comparePaths(stream);
    if (!report.violation.isEmpty())
        return report;

    ScanRun run;
    qsizetype at = 0;
    for (qsizetype i = 0; at < stream.size() && run.violation.isEmpty(); ++i) {
        // Past maxChunks the rest arrives at once: every tick copies the pending bytes, so a long
        // stream in tiny chunks would cost the fuzzer more than it finds.
        const quint8 step = steps.isEmpty() || i >= maxChunks ? 0 : quint8(steps[i % steps.size()]);
        const qsizetype left = stream.size() - at;
        const qsizetype chunk = (step & chunkMask) == 0 ? left : qMin<qsizetype>(step & chunkMask, left);
        run.step(stream.sliced(at, chunk));
        at += chunk;
        for (int quiet = 0; quiet < step >> quietShift; ++quiet)
            run.step({});
    }
    if (run.violation.isEmpty())
        run.checkDrained();
    report.violation = run.violation;
    report.kindsDecoded = run.kindsDecoded();
    return report;
}

quint8 scanStep(int chunk, int quietTicks)
{
    Q_ASSERT(chunk >= 0 && chunk <= chunkMask && quietTicks >= 0 && quietTicks <= 0xFF >> quietShift);
    return quint8(chunk | (quietTicks << quietShift));
}

QByteArray scanInput(const QByteArray &steps, const QByteArray &stream)
{
    Q_ASSERT(steps.size() <= maxSteps);
    return char(steps.size()) + steps + stream;
}
