/*
 * Checks the simulated pump stream against the receiving code, and the texts from which a
 * simulated pump and its options are read. pumpStream turns a SimPump and StreamOptions into
 * bytes, oddPieces or evenPieces cut them up, and receive passes them through FrameScanner and
 * decodeFrame. The decoded result is compared with that of the six clean frames, so noise, damage,
 * repeats and order must make no difference. The JSON tests compare pumps by the frames they
 * encode to.
 */
#include "framedecoder.h"
#include "framekind.h"
#include "framescanner.h"
#include "pumpjson.h"
#include "simoptions.h"
#include "simstream.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Keeps the number of frame kinds received beside the decoded data, so a test can tell a complete
// download from a partly filled one.
struct Received {
    int kinds = 0;
    DownloadedData data;
};

// What a receiver makes of the pieces, one scan after each piece and a few quiet ones at the end.
Received receive(const QList<QByteArray> &pieces)
{
    Received r;
    FrameScanner scanner;
    // Captures r by reference, so what is decoded in separate ticks gathers in the same
    // DownloadedData.
    const FrameDecoder decode = [&](const PumpFrame &frame, FrameKind::Code kind) { return decodeFrame(frame, kind, r.data); };
    for (const QByteArray &piece : pieces) {
        scanner.append(piece);
        scanner.tick(decode);
    }
    // Runs staleTicks + 1 times without new bytes, which gives the scanner time to settle what it
    // still holds at the end of the stream. The progress of the last tick is the one returned.
    for (int quiet = 0; quiet <= FrameScanner::staleTicks; ++quiet)
        r.kinds = scanner.tick(decode).progress;
    return r;
}

// Keeps the order of the records, so two lists with the same records in another order do not
// compare equal.
QStringList recordTexts(const QList<PumpRecord> &records)
{
    QStringList texts;
    for (const PumpRecord &record : records)
        texts << record.date + record.time + record.value;
    return texts;
}

// Everything the six frames carry, as comparable texts.
QStringList summary(const DownloadedData &d)
{
    // Numbers become text here so that one QCOMPARE covers the whole download and a failure shows
    // the differing entry.
    QStringList s{d.bodyCode, d.systemTime, QString::number(d.boxVolume), QString::number(d.infuseMode),
                  QString::number(d.maxDaily), QString::number(d.targetBlood)};
    for (float rate : d.basalRates)
        s << QString::number(rate);
    return s + recordTexts(d.bolusRecords) + recordTexts(d.dailyTotalRecords) + recordTexts(d.primingRecords)
         + recordTexts(d.alarmRecords);
}

// Builds the byte string that order, corruptKinds and repeatKinds take, one byte for each kind.
// The cast keeps the bits of values above 127, such as F1.
QByteArray kinds(std::initializer_list<quint8> bytes)
{
    QByteArray result;
    for (quint8 b : bytes)
        result.append(char(b));
    return result;
}

} // namespace

class SimStreamTest : public QObject
{
    Q_OBJECT
    const SimPump pump = PumpEncoder::samplePump(20, 3);
private slots:
    void receiverGetsThePump_data();
    void receiverGetsThePump();
    void leftOutKindsAreNotSent();
    void piecesKeepEveryByte_data();
    void piecesKeepEveryByte();
    void kindNames_data();
    void kindNames();
    void jsonRoundTrip();
    void jsonKeepsDefaults();
    void jsonErrors_data();
    void jsonErrors();
};

void SimStreamTest::receiverGetsThePump_data()
{
    QTest::addColumn<StreamOptions>("options");
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("extraBytes"); // beyond the six clean frames

    const QList<QByteArray> frames = PumpEncoder::frames(pump);
    // Sending one extra copy of each frame adds exactly this many bytes, whether the copy is
    // corrupt or has other content.
    const int all = int(frames.join().size());
    StreamOptions plain;
    QTest::newRow("plain") << plain << false << 0;
    StreamOptions noisy;
    noisy.noiseBytes = 40;
    noisy.seed = 7;
    // 40 noise bytes for each of the six frames make 240 extra bytes. The split also uses the
    // seed, 7 here.
    QTest::newRow("noise between frames, split") << noisy << true << 6 * 40;
    StreamOptions corrupt;
    corrupt.corruptKinds = corrupt.order;
    QTest::newRow("a corrupt copy before every frame") << corrupt << false << all;
    StreamOptions repeated;
    repeated.repeatKinds = repeated.order;
    // The extra copies differ in content, so the summaries no longer match if any of that content
    // ends up in the result.
    QTest::newRow("every frame repeated with other content") << repeated << true << all;
    StreamOptions reversed;
    std::reverse(reversed.order.begin(), reversed.order.end());
    QTest::newRow("reversed order") << reversed << false << 0;
    StreamOptions everything = noisy;
    everything.corruptKinds = kinds({PumpEncoder::parametersKind, PumpEncoder::alarmKind});
    everything.repeatKinds = kinds({PumpEncoder::identityKind, PumpEncoder::bolusKind});
    everything.order = reversed.order;
    // The 240 noise bytes, corrupt copies of frames 1 and 5 (parameters and alarms), and repeats
    // of frames 0 and 2 (identity and bolus). The indexes follow the fixed order of
    // PumpEncoder::frames, not the reversed sending order.
    QTest::newRow("all at once") << everything << true
                                 << int(6 * 40 + frames[1].size() + frames[5].size() + frames[0].size() + frames[2].size());
}

void SimStreamTest::receiverGetsThePump()
{
    QFETCH(StreamOptions, options);
    QFETCH(bool, split);
    QFETCH(int, extraBytes);

    const QByteArray stream = pumpStream(pump, options);
    // Checks first that the options really changed the stream by the expected amount; otherwise a
    // stream without the noise or copies would pass the comparison below unnoticed.
    QCOMPARE(stream.size(), PumpEncoder::frames(pump).join().size() + extraBytes);
    // The reference goes through the same receiver, so the test compares two decoded downloads and
    // needs no list of expected values.
    const Received clean = receive({PumpEncoder::frames(pump).join()});
    const Received got = receive(split ? oddPieces(stream, options.seed) : QList<QByteArray>{stream});
    QCOMPARE(got.kinds, 6);
    QCOMPARE(summary(got.data), summary(clean.data));
}

void SimStreamTest::leftOutKindsAreNotSent()
{
    StreamOptions options;
    options.order = kinds({PumpEncoder::alarmKind, PumpEncoder::identityKind});
    const QByteArray stream = pumpStream(PumpEncoder::samplePump(2), options);
    QCOMPARE(receive({stream}).kinds, 2);
    // The stream begins with the alarm frame, which shows that the kinds go out in the order
    // given, not in the usual one with identity first.
    QCOMPARE(frameKind(stream), int(FrameKind::AlarmRecords));
}

void SimStreamTest::piecesKeepEveryByte_data()
{
    QTest::addColumn<int>("seed");
    QTest::newRow("seed 1") << 1;
    QTest::newRow("seed 4") << 4;
}

void SimStreamTest::piecesKeepEveryByte()
{
    QFETCH(int, seed);
    const QByteArray stream = pumpStream(PumpEncoder::samplePump(5), StreamOptions());
    const QList<QByteArray> odd = oddPieces(stream, quint32(seed));
    QCOMPARE(odd.join(), stream);
    // With at most 13 bytes in a piece, a stream of 130 bytes needs at least 10 pieces; the check
    // asks for more than that, so the pieces cannot all have the full length.
    QVERIFY(odd.size() > stream.size() / 13);
    for (const QByteArray &piece : odd)
        QVERIFY(piece.size() >= 1 && piece.size() <= 13);

    const QList<QByteArray> even = evenPieces(stream, 16);
    QCOMPARE(even.join(), stream);
    // Rounds up, because a rest shorter than 16 bytes is a piece of its own: 33 bytes give (33 +
    // 15) / 16 = 3 pieces.
    QCOMPARE(even.size(), (stream.size() + 15) / 16);
}

void SimStreamTest::kindNames_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QByteArray>("kinds");
    QTest::addColumn<bool>("ok");

    // The blank after the comma is ignored, and the result keeps the order of the list rather than
    // sorting it.
    QTest::newRow("names") << QStringLiteral("alarm, identity,daily")
                           << kinds({PumpEncoder::alarmKind, PumpEncoder::identityKind, PumpEncoder::dailyTotalKind})
                           << true;
    QTest::newRow("kind bytes in any case") << QStringLiteral("F1,f3")
                                            << kinds({PumpEncoder::parametersKind, PumpEncoder::primingKind}) << true;
    // An empty list is valid and means no kinds; it is not an error.
    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("unknown name") << QStringLiteral("bolus,basal") << QByteArray() << false;
    QTest::newRow("unknown byte") << QStringLiteral("f4") << QByteArray() << false;
}

void SimStreamTest::kindNames()
{
    QFETCH(QString, list);
    QFETCH(QByteArray, kinds);
    QFETCH(bool, ok);
    // Filled beforehand so that the empty list proves something: parseKinds has to clear this
    // text, not just leave it alone.
    QByteArray parsed("unchanged");
    QString error;
    QCOMPARE(parseKinds(list, &parsed, &error), ok);
    if (ok)
        QCOMPARE(parsed, kinds);
    else
        QVERIFY(!error.isEmpty());
}

void SimStreamTest::jsonRoundTrip()
{
    SimPump original = PumpEncoder::samplePump(4, 2);
    original.clock = {0x12, 0x5A, 0x23, 0x09, 0x00}; // invalid BCD passes through
    // Goes through JSON text and back, not just through the object, so the written form of each
    // number is tested as well.
    const QJsonObject json = QJsonDocument::fromJson(QJsonDocument(pumpToJson(original)).toJson()).object();
    SimPump read;
    QString error;
    QVERIFY2(pumpFromJson(json, &read, &error), qPrintable(error));
    QCOMPARE(PumpEncoder::frames(read), PumpEncoder::frames(original));
}

void SimStreamTest::jsonKeepsDefaults()
{
    // This local pump hides the member of the same name; it starts with the SimPump defaults,
    // which the test needs.
    SimPump pump;
    QString error;
    // Only two fields are given. The others must keep their defaults, so the frames have to match
    // those of a default pump with the same two changes.
    QVERIFY(pumpFromJson(QJsonDocument::fromJson(R"({"bodyCode": "00000000042", "maxBasal": 25})").object(), &pump,
                         &error));
    SimPump expected;
    expected.bodyCode = "00000000042";
    expected.maxBasal = 25;
    QCOMPARE(PumpEncoder::frames(pump), PumpEncoder::frames(expected));
}

void SimStreamTest::jsonErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");

    // Twelve digits, one more than the eleven of the code accepted in jsonKeepsDefaults.
    QTest::newRow("body code too long") << QByteArray(R"({"bodyCode": "123456789012"})") << "bodyCode";
    QTest::newRow("clock form") << QByteArray(R"({"clock": "2012-05-23 14:30"})") << "clock";
    // 256 is the first value that no longer fits in a byte; taken unchecked, it would wrap to 0.
    QTest::newRow("byte too big") << QByteArray(R"({"maxBasal": 256})") << "maxBasal";
    QTest::newRow("word negative") << QByteArray(R"({"maxDaily": -1})") << "maxDaily";
    QTest::newRow("not a whole number") << QByteArray(R"({"boxVolume": 12.5})") << "boxVolume";
    // One rate short of the 24 hours of a day. A short list is refused, not filled up.
    QTest::newRow("23 basal rates") << QByteArray(R"({"basalRates": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23]})")
                                    << "basalRates";
    // The error names the list that holds the bad record, not the key missing inside it.
    QTest::newRow("record without value") << QByteArray(R"({"alarmRecords": [{"at": "12-05-23 14:30"}]})")
                                          << "alarmRecords";
}

void SimStreamTest::jsonErrors()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    SimPump pump;
    const QList<QByteArray> before = PumpEncoder::frames(pump);
    QString error;
    QVERIFY(!pumpFromJson(QJsonDocument::fromJson(json).object(), &pump, &error));
    // The message has to begin with the field name, so the user can find the place in the JSON.
    QVERIFY2(error.startsWith(field), qPrintable(error));
    // Refused input must leave the caller's pump as it was, which is seen from its unchanged
    // frames.
    QCOMPARE(PumpEncoder::frames(pump), before);
}

QTEST_GUILESS_MAIN(SimStreamTest)
#include "tst_simstream.moc"
