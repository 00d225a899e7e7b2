/*
 * Checks that a capture keeps the raw bytes while they fit into rawLimit and gives the joined
 * frames once they do not. lineBytes() feeds a capture and returns all it wrote, which the tests
 * hold against the capture's own answers.
 */
#include "downloadcapture.h"

#include <QtTest>

using Sizes = QList<qsizetype>;

namespace {

constexpr qsizetype cap = DownloadCapture::rawLimit;
const QList<QByteArray> frames{QByteArray("\x55\xfa frame one"), QByteArray("\x55\xf1 frame two")};

// Writes of the given sizes, each byte telling its position, so a reordering or a gap shows.
QByteArray lineBytes(const Sizes &writes, DownloadCapture *capture)
{
    QByteArray all;
    for (qsizetype size : writes) {
        QByteArray piece(size, Qt::Uninitialized);
        // The pattern repeats every 251 bytes, so it never lines up with blocks of a power of two:
        // byte 256 is 5, not 0 again.
        for (qsizetype i = 0; i < size; ++i)
            piece[i] = char((all.size() + i) % 251);
        capture->addBytes(piece);
        all += piece;
    }
    // Added in every case: a trimmed capture has to give these, an untrimmed one has to leave them
    // out.
    for (const QByteArray &frame : frames)
        capture->addFrame(frame);
    return all;
}

} // namespace

class DownloadCaptureTest : public QObject
{
    Q_OBJECT
private slots:
    void keepsBytesOrFrames_data();
    void keepsBytesOrFrames();
    void resetStartsOver();
};

void DownloadCaptureTest::keepsBytesOrFrames_data()
{
    QTest::addColumn<Sizes>("writes");
    QTest::addColumn<bool>("trimmed");

    QTest::newRow("nothing") << Sizes{} << false;
    QTest::newRow("a few writes") << Sizes{3, 700, 1} << false;
    QTest::newRow("exactly the cap") << Sizes{cap - 10, 10} << false;
    // The limit itself still fits; the single byte after it causes the trimming.
    QTest::newRow("one byte past the cap") << Sizes{cap, 1} << true;
    QTest::newRow("a write across the cap") << Sizes{cap - 5, 4096} << true;
    // Round brackets matter here: 40 writes of 65536 bytes each, where braces would give a list of
    // two sizes.
    QTest::newRow("a flood in pieces") << Sizes(40, 65536) << true;
}

void DownloadCaptureTest::keepsBytesOrFrames()
{
    QFETCH(Sizes, writes);
    QFETCH(bool, trimmed);

    DownloadCapture capture;
    const QByteArray all = lineBytes(writes, &capture);
    QCOMPARE(capture.byteCount(), qint64(all.size()));
    QCOMPARE(capture.trimmed(), trimmed);
    QCOMPARE(capture.firstBytes(), all.first(qMin(all.size(), cap)));
    QCOMPARE(capture.keptBytes(), trimmed ? frames.join() : all);

    const DownloadLog::Entry entry = capture.entry(QStringLiteral("COM3"), QDateTime(), QDateTime());
    QCOMPARE(entry.port, QStringLiteral("COM3"));
    QCOMPARE(entry.byteCount, qint64(all.size()));
    QCOMPARE(entry.trimmed, trimmed);
    QCOMPARE(entry.rawBytes, capture.keptBytes());
}

void DownloadCaptureTest::resetStartsOver()
{
    DownloadCapture capture;
    // Goes past the limit first, so that reset() has a count, a trimmed mark and frames to clear.
    lineBytes({cap + 1}, &capture);
    capture.reset();
    const QByteArray all = lineBytes({10}, &capture);
    QCOMPARE(capture.byteCount(), qint64(10));
    QVERIFY(!capture.trimmed());
    QCOMPARE(capture.keptBytes(), all);
}

QTEST_MAIN(DownloadCaptureTest)
#include "tst_downloadcapture.moc"
