/*
 * Decodes the same bytes twice, whole through decodeCapture and piece by piece through a
 * FrameScanner, and reports the first difference as text; an empty string means that none was
 * found. checkCapture splits the input, tests the replayed result on its own, and then compares it
 * with what scanInPieces collected, kinds first and data last. The byte views and raw-data arrays
 * point into the caller's input, which must stay alive and unchanged during the check.
 */
#include "capturechecker.h"

#include "capturedecode.h"
#include "framedecoder.h"
#include "framescanner.h"

#include <QList>

#include <algorithm>

namespace {

// Serves as a bit mask on byte 0, so 0x23 announces 3 piece bytes; as a mask it has to stay one
// less than a power of two.
constexpr int maxPieceSizes = 0x0F;
// Several frames' worth even one byte at a time; each tick looks at every pending byte again.
constexpr int maxPieces = 256;

struct LiveScan {
    DownloadedData data;
    QList<FrameKind::Code> kinds;
    bool complete = false;
    // Holds the first offending frame; later ones do not overwrite it.
    QString violation;
};

// Plays a live download: append a piece, tick with the line open, repeat, and finish with one tick
// on the closed line. Decoded kinds are gathered in the order the ticks report them.
LiveScan scanInPieces(QByteArrayView capture, QByteArrayView pieceSizes)
{
    LiveScan live;
    FrameScanner scanner;
    // Wraps decodeFrame to look at each frame before decoding it. It writes into live by
    // reference, so it must not be kept beyond this function.
    const FrameDecoder decode = [&live, capture](const PumpFrame &frame, FrameKind::Code kind) {
        if (live.violation.isEmpty() && capture.indexOf(frame) < 0)
            live.violation = QStringLiteral("a frame of kind %1 that is not in the capture").arg(kind, 0, 16);
        return decodeFrame(frame, kind, live.data);
    };
    qsizetype at = 0;
    for (int piece = 0; at < capture.size(); ++piece) {
        qsizetype size = capture.size() - at;
        // Piece bytes 0 and 4 give pieces of 1, 5, 1, 5 bytes and so on, the last one cut to what
        // is left. The + 1 keeps a zero byte from stalling the loop, and the quint8 cast makes
        // 0xFF mean 256 even where char is signed.
        if (!pieceSizes.isEmpty() && piece < maxPieces)
            size = std::min(size, qsizetype(quint8(pieceSizes[piece % pieceSizes.size()])) + 1);
        // Shares the capture's memory without copying it.
        scanner.append(QByteArray::fromRawData(capture.data() + at, size));
        at += size;
        live.kinds << scanner.tick(decode, FrameScanner::Line::Open).decodedKinds;
    }
    // Runs for an empty capture too, where it is the sole tick. Completeness is read after it,
    // since this tick can still decode frames.
    live.kinds << scanner.tick(decode, FrameScanner::Line::Closed).decodedKinds;
    live.complete = scanner.complete();
    return live;
}

QString compareRecords(const char *name, const QList<PumpRecord> &replayed, const QList<PumpRecord> &live)
{
    // Equal sizes are settled first, so that at(i) is valid in both lists below.
    if (replayed.size() != live.size())
        return QStringLiteral("%1: %2 records replayed, %3 live").arg(QLatin1String(name)).arg(replayed.size()).arg(live.size());
    for (qsizetype i = 0; i < live.size(); ++i) {
        const PumpRecord &a = replayed.at(i), &b = live.at(i);
        if (a.date != b.date || a.time != b.time || a.value != b.value)
            return QStringLiteral("%1 record %2: %3 %4 %5 replayed, %6 %7 %8 live")
                .arg(QLatin1String(name))
                .arg(i)
                .arg(a.date, a.time, a.value, b.date, b.time, b.value);
    }
    return {};
}

QString compareData(const DownloadedData &replayed, const DownloadedData &live)
{
    if (replayed.bodyCode != live.bodyCode || replayed.systemTime != live.systemTime)
        return QStringLiteral("body code or clock: %1 %2 replayed, %3 %4 live")
            .arg(replayed.bodyCode, replayed.systemTime, live.bodyCode, live.systemTime);
    const struct {
        const char *name;
        float replayed, live;
    } numbers[] = {
        {"boxVolume", replayed.boxVolume, live.boxVolume},
        {"infuseMode", float(replayed.infuseMode), float(live.infuseMode)},
        {"bolusSetting", replayed.bolusSetting, live.bolusSetting},
        {"tempBasalPercent", replayed.tempBasalPercent, live.tempBasalPercent},
        {"tempBasalMinutes", replayed.tempBasalMinutes, live.tempBasalMinutes},
        {"dayInfused", replayed.dayInfused, live.dayInfused},
        {"paramWord48", replayed.paramWord48, live.paramWord48},
        {"paramByte50", replayed.paramByte50, live.paramByte50},
        {"maxBasal", replayed.maxBasal, live.maxBasal},
        {"maxBolus", replayed.maxBolus, live.maxBolus},
        {"maxDaily", replayed.maxDaily, live.maxDaily},
        {"paramByte56", replayed.paramByte56, live.paramByte56},
        {"insulinCoef", replayed.insulinCoef, live.insulinCoef},
        {"choCoef", replayed.choCoef, live.choCoef},
        {"targetBlood", replayed.targetBlood, live.targetBlood},
    };
    // Compared exactly, without a tolerance: both sides decode the same bytes, so rounding cannot
    // explain a difference.
    for (const auto &number : numbers)
        if (number.replayed != number.live)
            return QStringLiteral("%1: %2 replayed, %3 live").arg(QLatin1String(number.name)).arg(number.replayed).arg(number.live);
    // Not QList::operator==: Qt 6.4 passes a null pointer to memcmp for an empty list.
    if (!std::equal(replayed.basalRates.begin(), replayed.basalRates.end(), live.basalRates.begin(), live.basalRates.end()))
        return QStringLiteral("basal rates differ");
    // Each following list is compared only while no fault has been found, so the first one is
    // reported.
    QString fault = compareRecords("bolus", replayed.bolusRecords, live.bolusRecords);
    if (fault.isEmpty())
        fault = compareRecords("priming", replayed.primingRecords, live.primingRecords);
    if (fault.isEmpty())
        fault = compareRecords("daily total", replayed.dailyTotalRecords, live.dailyTotalRecords);
    if (fault.isEmpty())
        fault = compareRecords("alarm", replayed.alarmRecords, live.alarmRecords);
    return fault;
}

} // namespace

QString checkCapture(QByteArrayView input)
{
    if (input.isEmpty())
        return {};
    // Capped at the bytes present, so that sliced() stays in range: a 3-byte input starting with
    // 0x0F yields 2 piece bytes and an empty capture.
    const qsizetype sizes = std::min<qsizetype>(quint8(input[0]) & maxPieceSizes, input.size() - 1);
    const QByteArrayView pieceSizes = input.sliced(1, sizes);
    const QByteArrayView capture = input.sliced(1 + sizes);

    const DecodedCapture replayed = decodeCapture(QByteArray::fromRawData(capture.data(), capture.size()));
    // Sorted as a copy, because the order in replayed.kinds is still needed for the comparison
    // with the live scan.
    QList<FrameKind::Code> distinct = replayed.kinds;
    std::sort(distinct.begin(), distinct.end());
    if (std::adjacent_find(distinct.begin(), distinct.end()) != distinct.end())
        return QStringLiteral("a kind decoded twice");
    // Duplicates are ruled out above, so the size is the number of different kinds.
    if (replayed.complete != (distinct.size() == FrameKind::count))
        return QStringLiteral("complete is %1 with %2 kinds decoded").arg(replayed.complete).arg(distinct.size());

    const LiveScan live = scanInPieces(capture, pieceSizes);
    if (!live.violation.isEmpty())
        return live.violation;
    // Kinds must match in order as well as in number.
    if (!std::equal(replayed.kinds.begin(), replayed.kinds.end(), live.kinds.begin(), live.kinds.end())
        || replayed.complete != live.complete)
        return QStringLiteral("%1 kinds replayed, %2 live").arg(replayed.kinds.size()).arg(live.kinds.size());
    return compareData(replayed.data, live.data);
}

// The inverse of the split in checkCapture: sizes 1 and 5 become the bytes 2, 0, 4 ahead of the
// capture, and size 256 is stored as 0xFF.
QByteArray captureInput(const QList<int> &pieces, const QByteArray &capture)
{
    QByteArray input(1, char(pieces.size()));
    for (int piece : pieces)
        input += char(piece - 1);
    return input + capture;
}
