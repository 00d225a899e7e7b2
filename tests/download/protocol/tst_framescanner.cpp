/*
 * Drives a FrameScanner the way a serial line would: bytes are appended in chunks, and each tick
 * reports the kinds decoded in it and the progress so far. The decode callback passes each
 * candidate frame to decodeFrame, whose result tells the scanner whether the frame counts. Most
 * cases are rows of streams_data that list the expected kinds tick by tick, run through scan. The
 * others look at repeated kinds, a closed line, large byte sums and reset.
 */
#include "framedecoder.h"
#include "framekind.h"
#include "framescanner.h"
#include "pumpencoder.h"

#include <QtTest>

using Chunks = QList<QByteArray>;

namespace {

// The order is fa, f1, f2, f6, f3, f7, and the rows below pick frames by these indexes. allSix is
// built from this list, so it has to stay below it.
const QList<QByteArray> six = PumpEncoder::frames(PumpEncoder::samplePump(3));
const QByteArray allSix = six.join();

// A code such as 0x55FA prints as 55fa; the last two digits are the kind byte.
QString kindsText(const QList<FrameKind::Code> &kinds)
{
    QStringList parts;
    for (FrameKind::Code kind : kinds)
        parts << QString::number(kind, 16).right(2);
    return parts.join(' ');
}

struct Run {
    QStringList decodedPerTick; // kind bytes in hex, e.g. "fa f1"
    int progress = 0;
    DownloadedData data;
};

// One chunk arrives before each tick; an empty chunk is a tick without new bytes.
Run scan(const Chunks &chunks, int extraTicks = 0)
{
    Run run;
    FrameScanner scanner;
    auto decode = [&run](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, run.data); };
    for (qsizetype i = 0; i < chunks.size() + extraTicks; ++i) {
        if (i < chunks.size())
            scanner.append(chunks.at(i));
        const FrameScanner::Tick tick = scanner.tick(decode);
        // A tick that decodes nothing adds an empty string, so the list has one entry for each
        // tick and also shows when a frame was decoded.
        run.decodedPerTick << kindsText(tick.decodedKinds);
        run.progress = tick.progress;
    }
    return run;
}

} // namespace

class FrameScannerTest : public QObject
{
    Q_OBJECT
private slots:
    void streams_data();
    void streams();
    void firstFrameOfAKindWins();
    void closedLineLooksPastIncompleteFrame();
    void checksumBeyond16Bits();
    void resetForgetsEverything();
};

void FrameScannerTest::streams_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<int>("extraTicks");
    QTest::addColumn<QStringList>("decodedPerTick");

    const QString all = "fa f1 f2 f6 f3 f7";
    // Each 0x55 here is followed by 0x55, 0x13 or 0x99, none of them a kind byte, and the 0xFA has
    // no 0x55 before it. Nothing in the noise may pass for a header.
    const QByteArray noise("\x00\x55\x55\x13\xFA\x55\x99", 7);

    QTest::newRow("six frames at once") << Chunks{allSix} << 0 << QStringList{all};
    QTest::newRow("noise before and between")
        << Chunks{noise + six.join(noise) + noise} << 0 << QStringList{all};
    // The first tick sees 7 bytes of the identity frame, the second its rest and 3 bytes of the
    // next frame, the third everything else. Unfinished bytes must be kept from tick to tick.
    QTest::newRow("frame split over ticks")
        << Chunks{six[0].left(7), six[0].mid(7) + six[1].left(3), six.mid(1).join().mid(3)} << 0
        << QStringList{"", "fa", "f1 f2 f6 f3 f7"};
    QTest::newRow("bad checksum then the good frame")
        << Chunks{PumpEncoder::withChecksumBroken(six[0]) + allSix} << 0 << QStringList{all};
    QTest::newRow("any order")
        << Chunks{six[5] + six[3] + six[1] + six[0] + six[4] + six[2]} << 0
        << QStringList{"f7 f6 f1 fa f3 f2"};
    QTest::newRow("length below the envelope")
        << Chunks{QByteArray("\x55\xF2\x03\x00\x00\x00", 6) + allSix} << 0 << QStringList{all};
    // The frame itself is well formed, but decodeFrame rejects 4 code bytes where 11 are needed. A
    // rejected frame must not use up its kind, or the good identity behind it would be ignored.
    QTest::newRow("identity length too short for its code")
        << Chunks{PumpEncoder::frame(PumpEncoder::identityKind, "1234") + allSix} << 0 << QStringList{all};
    QTest::newRow("4 bytes or fewer are not scanned")
        << Chunks{six[0].left(4)} << 1 << QStringList{"", ""};

    // A header inside a decoded frame's body claims 65535 bytes; it must not be rescanned.
    SimPump pump = PumpEncoder::samplePump(3);
    // A record starts with these four fields, so its first bytes read 55 F1 FF FF, just like a
    // header.
    SimRecord trap;
    trap.year = 0x55;
    trap.month = 0xF1;
    trap.day = 0xFF;
    trap.hour = 0xFF;
    pump.bolusRecords.prepend(trap);
    QTest::newRow("candidate inside a frame body")
        << Chunks{PumpEncoder::frames(pump).join()} << 0 << QStringList{all};

    // Line noise with a huge length blocks only until the line has been quiet a few ticks.
    const QByteArray stale("\x55\xF3\x60\xEA", 4);
    // The length reads as 60000. The tick that brings the bytes and two quiet ones wait for the
    // rest; the third quiet tick drops the candidate and decodes all that follows.
    QTest::newRow("stale incomplete candidate dropped")
        << Chunks{stale + allSix, {}, {}, {}} << 0 << QStringList{"", "", "", all};
    // All 40000 false headers must go in the same tick. Three quiet ticks for each would hold the
    // real frames back for 120000 ticks.
    QTest::newRow("flood of headers claiming 64 KiB")
        << Chunks{QByteArray("\x55\xF2\xFF\xFF", 4).repeated(40000) + allSix, {}, {}, {}} << 0
        << QStringList{"", "", "", all};
    // The single byte in the fourth chunk restarts the count of quiet ticks. Without that, the
    // four quiet ticks would add up and the start of the frame would be dropped.
    QTest::newRow("arriving bytes keep a long frame waiting")
        << Chunks{six[2].left(5), "", "", six[2].mid(5, 1), "", "", six[2].mid(6)} << 0
        << QStringList{"", "", "", "", "", "", "f2"};
}

void FrameScannerTest::streams()
{
    QFETCH(Chunks, chunks);
    QFETCH(int, extraTicks);
    QFETCH(QStringList, decodedPerTick);
    const Run run = scan(chunks, extraTicks);
    QCOMPARE(run.decodedPerTick, decodedPerTick);
    // Progress adds up over the ticks, so after the last one it equals the number of kinds decoded
    // in the whole run.
    QCOMPARE(run.progress, int(decodedPerTick.join(' ').split(' ', Qt::SkipEmptyParts).size()));
}

void FrameScannerTest::firstFrameOfAKindWins()
{
    SimPump other = PumpEncoder::samplePump(3, 2);
    const QByteArray second = PumpEncoder::frame(PumpEncoder::identityKind, other.bodyCode);
    // The second identity frame is valid but comes too late: fa is reported once, and the body
    // code stays that of the first.
    const Run run = scan({six[0] + second + six.mid(1).join()});
    QCOMPARE(run.decodedPerTick, QStringList{"fa f1 f2 f6 f3 f7"});
    QCOMPARE(run.data.bodyCode, QString::fromLatin1(PumpEncoder::samplePump(3).bodyCode));
}

void FrameScannerTest::closedLineLooksPastIncompleteFrame()
{
    // A header whose length runs past the end waits for more bytes while the line is open; once
    // it is closed nothing more comes, so the frames behind the header count at once.
    const QByteArray bytes = six.mid(0, 5).join() + QByteArray("\x55\xF2\x00\x10\x00", 5) + six[5];
    for (FrameScanner::Line line : {FrameScanner::Line::Open, FrameScanner::Line::Closed}) {
        FrameScanner scanner;
        DownloadedData data;
        scanner.append(bytes);
        scanner.tick([&data](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, data); },
                     line);
        // Only the f7 frame lies behind the false header, so the set is complete just when the
        // scanner looks past it, in this one tick.
        QCOMPARE(scanner.complete(), line == FrameScanner::Line::Closed);
    }
}

void FrameScannerTest::checksumBeyond16Bits()
{
    QList<SimRecord> records;
    // The bytes of a record add up to at least 5 * 153 + 2 * 255 = 1275, so 300 records reach
    // 382500, far above 65535.
    for (int i = 0; i < 300; ++i) {
        SimRecord r;
        r.year = r.month = r.day = r.hour = r.minute = 0x99;
        r.value = 0xFFFF;
        records << r;
    }
    const QByteArray big = PumpEncoder::frame(PumpEncoder::bolusKind, PumpEncoder::recordsBody(records));
    const Run run = scan({big});
    QCOMPARE(run.decodedPerTick, QStringList{"f2"});
    QCOMPARE(run.data.bolusRecords.size(), 300);
}

void FrameScannerTest::resetForgetsEverything()
{
    FrameScanner scanner;
    DownloadedData data;
    auto decode = [&data](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, data); };
    // The ten extra bytes stay pending as the start of a second identity frame. If reset kept
    // them, they would stand in front of the next frame.
    scanner.append(allSix + six[0].left(10));
    scanner.tick(decode);
    QCOMPARE(scanner.kindsReceived(), 6);
    scanner.reset();
    QCOMPARE(scanner.kindsReceived(), 0);
    QCOMPARE(scanner.pendingBytes(), 0);
    scanner.append(six[0]);
    // Identity counts again only because reset has also forgotten which kinds were received.
    QCOMPARE(scanner.tick(decode).decodedKinds, QList<FrameKind::Code>{FrameKind::Identity});
}

QTEST_APPLESS_MAIN(FrameScannerTest)
#include "tst_framescanner.moc"
