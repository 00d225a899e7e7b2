#include "downloadlog.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumprecords.h"
#include "teststore.h"
#include "visitpumps.h"
#include "visitrows.h"
#include "visittexts.h"

#include <QtTest>

// Lets entries travel in a QVariant, which is how test columns are held. The macro has to stay
// outside the unnamed namespace.
Q_DECLARE_METATYPE(DownloadLog::Entry)

namespace {

const QDate visitDay(2025, 3, 15);
const QDateTime savedAt(QDate(2025, 3, 20), QTime(16, 0));

// The code on the entry can differ from the one encoded in the bytes, which is how a row gets
// another pump's data. All entries share one saving time, so that time cannot decide their order.
DownloadLog::Entry logRow(const SimPump &pump, const QByteArray &bodyCode = {})
{
    DownloadLog::Entry row;
    row.bodyCode = QString::fromLatin1(bodyCode.isEmpty() ? pump.bodyCode : bodyCode);
    row.end = savedAt;
    row.rawBytes = PumpEncoder::frames(pump).join();
    return row;
}

// Each row as its cells read on screen, a cell's lines joined by blanks.
QStringList described(const Visits &visits)
{
    QStringList rows;
    for (const VisitRow &row : visits.rows)
        rows << VisitText::cells(row).join(QStringLiteral(" | ")).replace(u'\n', u' ');
    return rows;
}

// The row of VisitPumps::downloadedOn(visitDay, 1), worked out by hand over 03-01 to 03-14:
// totals 4200 + 389 tenths, boluses 14 × 9.1 + 7 × 4.5 U in 35 boluses, fills every third day.
const QString figuresOfDay = QStringLiteral("2025-03-20 16:00 泵时间 2025-03-15 10:30 | 32.8 U/天 | 21.4 U （65%） | 11.4 U （35%） | "
                                            "2.5 次/天 | 3.0 天 | 19.2 U/天");

} // namespace

class VisitRowsTest : public QObject
{
    Q_OBJECT
private slots:
    // This slot runs before the others, and a skip raised here drops the whole class, including
    // rows(), which opens no database itself.
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(); }
    void rows_data();
    void rows();
    void threeDownloadsThroughTheStore();
};

void VisitRowsTest::rows_data()
{
    QTest::addColumn<QList<DownloadLog::Entry>>("saved");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<int>("reimports");

    const SimPump visit = VisitPumps::downloadedOn(visitDay);
    QTest::newRow("figures over the 14 days before the download")
        << QList<DownloadLog::Entry>{logRow(visit)} << QStringList{figuresOfDay + QStringLiteral(" | 最早的下载，无可比较")}
        << 0 << 0;

    SimPump earlier = VisitPumps::downloadedOn(visitDay.addDays(-30));
    SimPump middle = VisitPumps::downloadedOn(visitDay.addDays(-10));
    middle.maxBolus = 200;
    SimPump latest = visit;
    latest.maxBolus = 200;
    latest.basalRates[0] = 12;
    latest.tempBasalSteps = 2;
    QTest::newRow("by the pump's clock, not the order saved; each compared with the one before")
        << QList<DownloadLog::Entry>{logRow(middle), logRow(latest), logRow(earlier)}
        << QStringList{QString(figuresOfDay).replace(QStringLiteral("19.2 U/天"), QStringLiteral("19.6 U/天")) + QStringLiteral(" | 临时基础率：100% → 50% 时段1基础率：0.8 U/h → 1.2 U/h"),
                       QStringLiteral("2025-03-20 16:00 泵时间 2025-03-05 10:30 | 32.8 U/天 | 21.4 U （65%） | 11.4 U （35%） | 2.5 次/天 | "
                                      "3.0 天 | 19.2 U/天 | 餐前量限制值：15 U → 20 U"),
                       QStringLiteral("2025-03-20 16:00 泵时间 2025-02-13 10:30 | 32.8 U/天 | 21.4 U （65%） | 11.4 U （35%） | 2.5 次/天 | "
                                      "3.0 天 | 19.2 U/天 | 最早的下载，无可比较")}
        << 0 << 0;

    // The middle download re-imported from the history after the latest (the log reads newest
    // first): the same visit, listed as it was taken.
    DownloadLog::Entry again = logRow(middle);
    again.end = savedAt.addDays(1);
    QTest::newRow("a re-import is the visit it came from, listed once")
        << QList<DownloadLog::Entry>{again, logRow(middle), logRow(latest), logRow(earlier)}
        << QStringList{QString(figuresOfDay).replace(QStringLiteral("19.2 U/天"), QStringLiteral("19.6 U/天")) + QStringLiteral(" | 临时基础率：100% → 50% 时段1基础率：0.8 U/h → 1.2 U/h"),
                       QStringLiteral("2025-03-20 16:00 泵时间 2025-03-05 10:30 | 32.8 U/天 | 21.4 U （65%） | 11.4 U （35%） | 2.5 次/天 | "
                                      "3.0 天 | 19.2 U/天 | 餐前量限制值：15 U → 20 U"),
                       QStringLiteral("2025-03-20 16:00 泵时间 2025-02-13 10:30 | 32.8 U/天 | 21.4 U （65%） | 11.4 U （35%） | 2.5 次/天 | "
                                      "3.0 天 | 19.2 U/天 | 最早的下载，无可比较")}
        << 0 << 1;

    SimPump other = visit;
    other.bodyCode = "99999999999";
    QByteArray cut = PumpEncoder::frames(visit).join();
    cut.chop(10);
    DownloadLog::Entry cutRow = logRow(visit);
    cutRow.rawBytes = cut;
    QTest::newRow("bytes of another pump, bytes cut short: left out, counted")
        << QList<DownloadLog::Entry>{logRow(other, visit.bodyCode), cutRow, logRow(visit)}
        << QStringList{figuresOfDay + QStringLiteral(" | 最早的下载，无可比较")} << 2 << 0;

    SimPump noClock = visit;
    noClock.clock = {0x25, 0x13, 0x40, 0x10, 0x30};
    QTest::newRow("a clock that names no moment: last, no days before it, no change hidden")
        << QList<DownloadLog::Entry>{logRow(noClock), logRow(visit)}
        << QStringList{figuresOfDay + QStringLiteral(" | 无变化"),
                       QStringLiteral("2025-03-20 16:00 泵时间无效 | — | — | — | — | — | 19.2 U/天 | "
                                      "最早的下载，无可比较")}
        << 0 << 0;

    QTest::newRow("no saved download") << QList<DownloadLog::Entry>{} << QStringList{} << 0 << 0;
}

void VisitRowsTest::rows()
{
    QFETCH(QList<DownloadLog::Entry>, saved);
    QFETCH(QStringList, expected);
    const Visits visits = visitRows(saved, QStringLiteral("12345678901"));
    QCOMPARE(described(visits), expected);
    QTEST(visits.leftOut, "leftOut");
    QTEST(visits.reimports, "reimports");
}

void VisitRowsTest::threeDownloadsThroughTheStore()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = VisitPumps::store(db, VisitPumps::threeVisits(visitDay));
    QVERIFY2(!code.isEmpty(), qPrintable(db.lastError()));

    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(db, code, &data, &error), ReadResult::Found);
    QVERIFY(data.downloadsUnread.isEmpty());
    const Visits visits = visitRows(data.savedDownloads, code);
    QCOMPARE(visits.leftOut, 0);
    QCOMPARE(visits.rows.size(), 3);
    QStringList times;
    QStringList changes;
    for (const VisitRow &row : visits.rows) {
        times << row.pumpTime.toString(QStringLiteral("yyyy-MM-dd"));
        changes << VisitText::cells(row).at(VisitText::Changes);
    }
    QCOMPARE(times, (QStringList{"2025-03-15", "2025-02-13", "2025-01-14"}));
    QCOMPARE(changes, (QStringList{QStringLiteral("时段4基础率：0.8 U/h → 1.2 U/h"),
                                   QStringLiteral("餐前量限制值：15 U → 20 U"), QStringLiteral("最早的下载，无可比较")}));
    for (const VisitRow &row : visits.rows)
        QVERIFY(row.meanTotal && row.bolusesPerDay && row.meanSiteDays);
}

QTEST_GUILESS_MAIN(VisitRowsTest)
#include "tst_visitrows.moc"
