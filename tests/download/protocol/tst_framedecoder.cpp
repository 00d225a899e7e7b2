/*
 * Checks how decodeFrame turns one frame into fields of DownloadedData. Each test has PumpEncoder
 * wrap a body in a frame, passes it on with its FrameKind code and then reads the fields that
 * should have changed. The tests for short bodies and unknown kinds fill a field beforehand, to
 * show that it survives. Together they pin down byte offsets, byte order, scaling by ten and what
 * happens to bodies of the wrong size.
 */
#include "framedecoder.h"
#include "framekind.h"
#include "pumpencoder.h"

#include <QtTest>

// Frames are built by the independent encoder so both sides check each other.
class FrameDecoderTest : public QObject
{
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void systemParameters();
    void records_data();
    void records();
    void tooShortIsRejected_data();
    void tooShortIsRejected();
    void partialRecordDropped();
    void unknownKindChangesNothing();
};

void FrameDecoderTest::identity_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");
    QTest::newRow("ascii digits") << QByteArray("12345678901") << "12345678901";
    // Only the low nibble of a byte counts and is written as a hex digit: 0x4B gives b, 0x31 gives
    // 1 and 0xFF gives f.
    QTest::newRow("high nibble ignored, low above 9 is a letter")
        << QByteArray("\x4B\x31\x32\x33\x34\x35\x36\x37\x38\x39\xFF", 11) << "b123456789f";
    // The body starts at offset 4, behind the header, so the 11 code bytes take up offsets 4 to 14
    // and XYZ lies behind them.
    QTest::newRow("bytes after offset 14 ignored") << QByteArray("12345678901XYZ") << "12345678901";
}

void FrameDecoderTest::identity()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);
    DownloadedData data;
    QVERIFY(decodeFrame(PumpEncoder::frame(PumpEncoder::identityKind, body), FrameKind::Identity, data));
    QCOMPARE(data.bodyCode, code);
}

void FrameDecoderTest::systemParameters()
{
    SimPump pump;
    // 0x5A is no valid BCD minute. The decoder passes it through as 5a, so judging the clock is
    // left to whoever reads systemTime.
    pump.clock = {0x12, 0x05, 0x23, 0x09, 0x5A};
    pump.boxVolume = 125;
    pump.infuseMode = 2;
    pump.bolusSetting = 45;
    // The last slot differs from the other 23, so a list that is shifted or cut short shows up in
    // last(). 255 also shows that the byte is read as unsigned: 25.5, not a negative rate.
    for (size_t i = 0; i < 24; ++i)
        pump.basalRates[i] = quint8(i == 23 ? 255 : 15);
    // Steps are not divided by ten like most of their neighbours: 4 steps must come out as 100
    // percent.
    pump.tempBasalSteps = 4;
    pump.tempBasalMinutes = 0x012C; // low byte first on the wire: 2C 01
    pump.dayInfused = 183;
    // The largest word must stay positive and undivided, which a signed 16-bit read would turn
    // into -1.
    pump.word48 = 65535;
    pump.byte50 = 200;
    pump.maxBasal = 20;
    pump.maxBolus = 150;
    pump.maxDaily = 600;
    pump.byte56 = 37;
    pump.insulinCoef = 37;
    pump.choCoef = 100;
    pump.targetBlood = 61;

    DownloadedData data;
    data.basalRates = {9.0f}; // replaced, not appended to
    QVERIFY(decodeFrame(PumpEncoder::frame(PumpEncoder::parametersKind, PumpEncoder::parametersBody(pump)),
                        FrameKind::SystemParameters, data));
    QCOMPARE(data.systemTime, "12-05-23 09:5a");
    QCOMPARE(data.boxVolume, 12.5f);
    QCOMPARE(data.infuseMode, 2);
    QCOMPARE(data.bolusSetting, 4.5f);
    QCOMPARE(data.basalRates.size(), 24);
    QCOMPARE(data.basalRates.first(), 1.5f);
    QCOMPARE(data.basalRates.last(), 25.5f);
    QCOMPARE(data.tempBasalPercent, 100.0f);
    QCOMPARE(data.tempBasalMinutes, 300.0f);
    QCOMPARE(data.dayInfused, 18.3f);
    QCOMPARE(data.paramWord48, 65535.0f);
    QCOMPARE(data.paramByte50, 200.0f);
    QCOMPARE(data.maxBasal, 2.0f);
    QCOMPARE(data.maxBolus, 15.0f);
    QCOMPARE(data.maxDaily, 60.0f);
    QCOMPARE(data.paramByte56, 37.0f); // undivided
    QCOMPARE(data.insulinCoef, 3.7f);  // its neighbour is divided
    QCOMPARE(data.choCoef, 10.0f);
    QCOMPARE(data.targetBlood, 6.1f);
}

void FrameDecoderTest::records_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("expected"); // "date|time|value" per record

    // Five BCD bytes give year, month, day, hour and minute. The value is in bytes 6 and 7, low
    // byte first: 7D 00 is 125, divided by ten 12.5.
    const QByteArray bolus("\x12\x05\x23\x14\x30\x00\x7D\x00", 8);
    QTest::newRow("bolus 12.5") << int(FrameKind::BolusRecords) << bolus
                                << QStringList{"12年05月23日|14时30分|12.5"};
    QTest::newRow("empty body") << int(FrameKind::BolusRecords) << QByteArray() << QStringList{};
    QTest::newRow("two identical records stay two") << int(FrameKind::BolusRecords) << bolus + bolus
                                                    << QStringList{"12年05月23日|14时30分|12.5",
                                                                   "12年05月23日|14时30分|12.5"};
    // 10 27 is 0x2710, or 10000, which divided by ten gives 1000. The text has no trailing .0.
    QTest::newRow("daily total 1000") << int(FrameKind::DailyTotalRecords)
                                      << QByteArray("\x12\x01\x02\x00\x00\x00\x10\x27", 8)
                                      << QStringList{"12年01月02日|00时00分|1000"};
    QTest::newRow("priming 0.1, byte 5 ignored") << int(FrameKind::PrimingRecords)
                                                 << QByteArray("\x12\x01\x02\x03\x04\xEE\x01\x00", 8)
                                                 << QStringList{"12年01月02日|03时04分|0.1"};
    // An alarm has a one-byte code at byte 6 instead of a word. Read as a word, the first record
    // would give 9902 rather than 2. The code has no leading zero, so 0x0A becomes a.
    QTest::newRow("alarm codes in hex, byte after code ignored")
        << int(FrameKind::AlarmRecords)
        << QByteArray("\x12\x01\x02\x03\x04\x00\x02\x99"
                      "\x12\x01\x02\x03\x04\x00\x0A\x00"
                      "\x12\x01\x02\x03\x04\x00\xFF\x00",
                      24)
        << QStringList{"12年01月02日|03时04分|2", "12年01月02日|03时04分|a", "12年01月02日|03时04分|ff"};
}

// Picks the list that the given kind should fill. A record decoded into the wrong list leaves this
// one empty, and the comparison in records() fails.
static QList<PumpRecord> recordsOf(const DownloadedData &data, int kind)
{
    switch (kind) {
    case FrameKind::BolusRecords: return data.bolusRecords;
    case FrameKind::DailyTotalRecords: return data.dailyTotalRecords;
    case FrameKind::PrimingRecords: return data.primingRecords;
    default: return data.alarmRecords;
    }
}

void FrameDecoderTest::records()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, body);
    QFETCH(QStringList, expected);
    DownloadedData data;
    // The encoder takes the bare kind byte, while a FrameKind code also has 0x55 in its high byte,
    // so the mask turns 0x55F4 into 0xF4.
    QVERIFY(decodeFrame(PumpEncoder::frame(quint8(kind & 0xFF), body), FrameKind::Code(kind), data));
    QStringList got;
    for (const PumpRecord &r : recordsOf(data, kind))
        got << QStringList{r.date, r.time, r.value}.join('|');
    QCOMPARE(got, expected);
}

void FrameDecoderTest::tooShortIsRejected_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("bodySize");
    QTest::newRow("identity with 10 code bytes") << int(FrameKind::Identity) << 10;
    // 55 body bytes behind the 4-byte header end at offset 58, one short of the last byte needed.
    QTest::newRow("parameters ending before offset 59") << int(FrameKind::SystemParameters) << 55;
}

void FrameDecoderTest::tooShortIsRejected()
{
    QFETCH(int, kind);
    QFETCH(int, bodySize);
    DownloadedData data;
    // A marker value: a rejected frame must leave the data as it was, not half filled.
    data.bodyCode = "unchanged";
    QVERIFY(!decodeFrame(PumpEncoder::frame(quint8(kind & 0xFF), QByteArray(bodySize, '7')), FrameKind::Code(kind), data));
    QCOMPARE(data.bodyCode, "unchanged");
    QVERIFY(data.basalRates.isEmpty());
}

void FrameDecoderTest::partialRecordDropped()
{
    // Bodies of 8n+1 and 8n+2 bytes would put a value past the frame's end.
    for (int extra : {1, 2, 7}) {
        DownloadedData data;
        const QByteArray body = QByteArray("\x12\x05\x23\x14\x30\x00\x7D\x00", 8) + QByteArray(extra, '\x11');
        // Leftover bytes are no reason to reject the frame: bodies of 9, 10 and 15 bytes all
        // decode, and each yields its one whole record.
        QVERIFY(decodeFrame(PumpEncoder::frame(PumpEncoder::bolusKind, body), FrameKind::BolusRecords, data));
        QCOMPARE(data.bolusRecords.size(), 1);
    }
}

void FrameDecoderTest::unknownKindChangesNothing()
{
    DownloadedData data;
    data.bodyCode = "x";
    // A kind without a decoder counts as success, not failure; it just leaves the data alone.
    QVERIFY(decodeFrame(PumpEncoder::frame(0xF4, QByteArray(80, '1')), FrameKind::Code(0x55F4), data));
    QCOMPARE(data.bodyCode, "x");
}

QTEST_APPLESS_MAIN(FrameDecoderTest)
#include "tst_framedecoder.moc"
