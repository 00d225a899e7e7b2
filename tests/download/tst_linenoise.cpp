/*
 * Holds generated line noise against the receiver's own header and checksum checks, so that noise
 * around real frames cannot be taken for a frame. A scan tries every byte position of a block and
 * lists the headers found there, good or not. The tests then require that none is good, that there
 * is none at all, that none runs past the end, or that the good ones are exactly the real frames.
 */
#include "linenoise.h"
#include "pumpencoder.h"
#include "pumpframe.h"

#include <QtTest>

#include <set>
#include <vector>

namespace {

// Every candidate the receiver would examine: where it starts, its announced length, whether its
// checksum is good by the receiver's own check.
struct Candidate {
    qsizetype at;
    // This is the length the header claims, so at + length may lie beyond the block; floodEndsCalm
    // tests for that.
    int length;
    bool good;
};

// Moves on by a single byte even after a good frame, so chance headers inside a frame are listed
// too. The result is in ascending order of position, and a block shorter than a header gives an
// empty list.
QList<Candidate> candidates(const QByteArray &bytes)
{
    // prefix[i] is the sum of the first i bytes, which makes the sum of any range one subtraction
    // instead of a loop for each candidate. For the bytes 1, 2, 3 it holds 0, 1, 3, 6, and the
    // last two bytes sum to 6 - 1 = 5.
    std::vector<quint32> prefix(size_t(bytes.size()) + 1, 0);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        prefix[size_t(i) + 1] = prefix[size_t(i)] + quint8(bytes[i]);
    QList<Candidate> found;
    for (qsizetype at = 0; at + FrameEnvelope::headerSize <= bytes.size(); ++at) {
        const QByteArrayView head(bytes.constData() + at, bytes.size() - at);
        const FrameKind::Code kind = frameKind(head);
        if (kind == FrameKind::None)
            continue;
        // from and to count from the candidate's start, so at is added to both; the byte at to is
        // not included.
        const auto sum = [&](qsizetype from, qsizetype to) { return prefix[size_t(at + to)] - prefix[size_t(at + from)]; };
        int length = 0;
        const bool good = checkCandidate(head, kind, sum, &length) == TakeResult::Frame;
        found << Candidate{at, readU16(head, FrameEnvelope::lengthOffset), good};
    }
    return found;
}

std::set<quint8> kindBytesAfterStart(const QByteArray &bytes)
{
    std::set<quint8> kinds;
    // The index at + 1 is in range because a candidate is listed only where a whole header still
    // fits.
    for (const Candidate &candidate : candidates(bytes))
        kinds.insert(quint8(bytes[candidate.at + 1]));
    return kinds;
}

} // namespace

class LineNoiseTest : public QObject
{
    Q_OBJECT
private slots:
    void neverAGoodFrame_data();
    void neverAGoodFrame();
    void plainHasNoHeader();
    void floodEndsCalm();
    void framesAmidNoiseAreTheOnlyGoodOnes();
};

void LineNoiseTest::neverAGoodFrame_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("seed");
    QTest::addColumn<int>("bytesPerFalseStart");
    QTest::addColumn<bool>("calmEnd");

    QTest::newRow("short and dense") << 600 << 4 << LineNoise::dense.bytesPerFalseStart << false;
    QTest::newRow("densest") << 20000 << 11 << 1 << false;
    QTest::newRow("benchmark flood") << 100000 << 7 << 18 << false;
    QTest::newRow("flood, calm end") << 300000 << 8 << LineNoise::flood.bytesPerFalseStart << true;
}

// Every false start of all six kinds is there, and not one of them, nor any chance header, passes
// the receiver's checksum.
void LineNoiseTest::neverAGoodFrame()
{
    QFETCH(int, size);
    QFETCH(int, seed);
    QFETCH(int, bytesPerFalseStart);
    QFETCH(bool, calmEnd);

    const QByteArray noise = LineNoise::noise(size, quint32(seed), LineNoise::Shape{bytesPerFalseStart, calmEnd});
    QCOMPARE(noise.size(), size);
    // The same size, seed and shape must give the same bytes, or a failing case could not be
    // repeated.
    QCOMPARE(noise, LineNoise::noise(size, quint32(seed), LineNoise::Shape{bytesPerFalseStart, calmEnd}));
    for (const Candidate &candidate : candidates(noise))
        QVERIFY2(!candidate.good, qPrintable(QStringLiteral("good frame at %1").arg(candidate.at)));
    const std::set<quint8> kinds = kindBytesAfterStart(noise);
    for (quint8 kind : PumpEncoder::kinds)
        QVERIFY2(kinds.count(kind), qPrintable(QStringLiteral("no false start of kind %1").arg(kind, 2, 16)));
}

void LineNoiseTest::plainHasNoHeader()
{
    QVERIFY(candidates(LineNoise::noise(200000, 3, LineNoise::plain)).isEmpty());
}

// No false frame reaches past the block, so a repeated block stays as clean as one.
void LineNoiseTest::floodEndsCalm()
{
    const QByteArray noise = LineNoise::noise(300000, 8, LineNoise::flood);
    for (const Candidate &candidate : candidates(noise))
        QVERIFY2(candidate.at + candidate.length <= noise.size(),
                 qPrintable(QStringLiteral("candidate at %1 runs past the end").arg(candidate.at)));
    // The doubled block also covers headers that begin in the last bytes of one copy and end in
    // the next.
    const QByteArray repeated = noise + noise;
    for (const Candidate &candidate : candidates(repeated))
        QVERIFY(!candidate.good);
}

void LineNoiseTest::framesAmidNoiseAreTheOnlyGoodOnes()
{
    const QList<QByteArray> six = PumpEncoder::frames(PumpEncoder::samplePump(3, 1));
    for (const LineNoise::Shape shape : {LineNoise::plain, LineNoise::dense}) {
        const QByteArray bytes = LineNoise::amid(six, 15, 1, shape);
        QList<qsizetype> good;
        for (const Candidate &candidate : candidates(bytes))
            if (candidate.good)
                good << candidate.at;
        QList<qsizetype> expected;
        // Both lists must agree in order, so this also shows that the frames kept their sequence.
        // A frame missing from the bytes would give -1 here and fail the comparison.
        for (const QByteArray &frame : six)
            expected << bytes.indexOf(frame);
        QCOMPARE(good, expected);
    }
}

QTEST_MAIN(LineNoiseTest)
#include "tst_linenoise.moc"
