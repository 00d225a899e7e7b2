#include "changestext.h"
#include "downloadchanges.h"
#include "pumpencoder.h"
#include "samplepumps.h"

#include <QtTest>

// Needed for a data table to carry these types in its columns, as QFETCH takes them out of a
// QVariant.
Q_DECLARE_METATYPE(SimPump)
Q_DECLARE_METATYPE(LastChanges)

namespace {

const SimPump earlier = PumpEncoder::samplePump(3, 1);

// "name: old → new" for each change, parameters first.
QStringList described(const DownloadChanges &changes)
{
    QStringList lines;
    for (const QList<ValueChange> &group : {changes.parameters, changes.basalPeriods})
        for (const ValueChange &change : group)
            lines << QStringLiteral("%1: %2 → %3").arg(change.name, change.previous, change.current);
    return lines;
}

LastChanges lastChanges(const SimPump &previous, const SimPump &current)
{
    // The two times are fixed, because the header expected in text_data() spells them out.
    LastChanges last;
    last.twoDownloads = true;
    last.previousTime = QDateTime(QDate(2026, 11, 2), QTime(9, 5));
    last.currentTime = QDateTime(QDate(2026, 12, 16), QTime(14, 30));
    last.changes = compareDownloads(decodedDownload(previous), decodedDownload(current));
    return last;
}

} // namespace

class DownloadChangesTest : public QObject
{
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void text_data();
    void text();
};

void DownloadChangesTest::changes_data()
{
    QTest::addColumn<SimPump>("later");
    QTest::addColumn<QStringList>("expected");

    SimPump sameSettings = PumpEncoder::samplePump(8, 1);
    sameSettings.clock = {0x27, 0x01, 0x01, 0x00, 0x00};
    // Values are tenths: 40 more turns 18.4 into 22.4. The other clock and the five further
    // records must not appear.
    sameSettings.dayInfused += 40; // counted by the pump, shown as a setting: a real difference
    QTest::newRow("new clock and records, more infused today")
        << sameSettings << QStringList{QStringLiteral("日已输注量: 18.4 → 22.4")};
    QTest::newRow("nothing") << earlier << QStringList{};

    // A whole limit loses its decimals, 200 becoming 20, while a rate of 12 is shown as 1.2. Index
    // 3 is 时段4, as the periods count from 1.
    SimPump limitAndPeriod = earlier;
    limitAndPeriod.maxBolus = 200;
    limitAndPeriod.basalRates[3] = 12;
    QTest::newRow("bolus limit and period 4")
        << limitAndPeriod << QStringList{QStringLiteral("餐前量限制值: 15 → 20"), QStringLiteral("时段4: 0.6 → 1.2")};

    SimPump modeAndHidden = earlier;
    modeAndHidden.infuseMode = 3;
    modeAndHidden.word48 = 301;
    // One step is 25 percent, so 3 steps are shown as 75.
    modeAndHidden.tempBasalSteps = 3;
    QTest::newRow("mode, temporary rate, a field the panel does not show")
        << modeAndHidden
        << QStringList{QStringLiteral("输注模式: A1 模式 → B1 模式"), QStringLiteral("临时基础率: 100 → 75"),
                       QStringLiteral("参数48: 300 → 301")};

    // Rates keep their decimal even at zero: 0 is 0.0 and 255 is 25.5.
    SimPump firstAndLast = earlier;
    firstAndLast.basalRates[0] = 0;
    firstAndLast.basalRates[23] = 255;
    QTest::newRow("first period to 0, last to the largest")
        << firstAndLast << QStringList{QStringLiteral("时段1: 0.7 → 0.0"), QStringLiteral("时段24: 0.7 → 25.5")};
}

void DownloadChangesTest::changes()
{
    QFETCH(SimPump, later);
    QFETCH(QStringList, expected);
    bool ok = false;
    const DownloadedData previous = decodedDownload(earlier, &ok);
    // Checked before the second decoding, which sets ok anew.
    QVERIFY(ok);
    const DownloadChanges changes = compareDownloads(previous, decodedDownload(later, &ok));
    QVERIFY(ok);
    QCOMPARE(described(changes), expected);
    QCOMPARE(changes.isEmpty(), expected.isEmpty());
}

void DownloadChangesTest::text_data()
{
    QTest::addColumn<LastChanges>("last");
    QTest::addColumn<QString>("expected");

    // Both downloads with the workstation's time and the pump's clock beside it, and which is which.
    const QString header = QStringLiteral("机身码：31415933919\n上次下载：2026-11-02 09:05（泵时间无效）\n"
                                          "本次下载：2026-12-16 14:30（泵时间无效）\n（本机保存时间，括号中为下载时泵的时钟）\n\n");
    QTest::newRow("one download") << LastChanges()
                                  << QStringLiteral("机身码31415933919保存的下载少于两次，无法与上次下载比较。");
    QTest::newRow("no change") << lastChanges(earlier, earlier)
                               << header + QStringLiteral("参数和24时段基础率都没有变化。");
    SimPump later = earlier;
    later.tempBasalSteps = 2;
    later.tempBasalMinutes = 90;
    later.basalRates[3] = 12;
    QTest::newRow("units as the panel shows them, periods after parameters")
        << lastChanges(earlier, later)
        << header + QStringLiteral("临时基础率：100% → 50%\n临时基础执行时间：120分钟 → 90分钟\n时段4基础率：0.6 U/h → 1.2 U/h");
}

void DownloadChangesTest::text()
{
    QFETCH(LastChanges, last);
    QFETCH(QString, expected);
    QCOMPARE(changesText(QStringLiteral("31415933919"), last), expected);
}

QTEST_GUILESS_MAIN(DownloadChangesTest)
#include "tst_downloadchanges.moc"
