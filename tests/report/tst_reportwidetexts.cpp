#include "pumpdatabase.h"
#include "pumptables.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using ReportRun::pageText;

namespace {

const QString ellipsis = QStringLiteral("…");

// Replaces the pump's daily totals by one a day from first on, recorded days in all, the last
// on last.
bool storeDailyTotals(const TestStore &store, const QString &code, const QDate &first, const QDate &last, int recorded)
{
    const QString table = PumpTables::dailyTotalRecords;
    return TestStore::run(store.path(), QStringLiteral("delete from %1 where 机身码='%2'").arg(table, code))
        && TestStore::run(store.path(),
                          QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1), "
                                         "d(i, day) as (select i, date('%4', '+' || i || ' days') from n) "
                                         "insert into %2 select '%3', i + 1, substr(day, 3, 2) || '年' || substr(day, 6, 2) || '月' "
                                         "|| substr(day, 9, 2) || '日', '23时59分', '30.0' from d")
                              .arg(recorded - 2)
                              .arg(table, code, first.toString(Qt::ISODate)))
        && TestStore::run(store.path(), QStringLiteral("insert into %1 values ('%2', %3, '%4', '23时59分', '30.0')")
                                            .arg(table, code)
                                            .arg(recorded)
                                            .arg(last.toString(QStringLiteral("yy年MM月dd日"))));
}

// A realistic pump through the save path, whose records a test then replaces.
QString storedPump()
{
    PumpDatabase db(TestStore::store());
    db.open();
    return storeSamplePump(db, 3, 10);
}

bool storeAlarms(const TestStore &store, const QString &code, const QList<QDate> &days)
{
    const QString table = PumpTables::alarmRecords;
    if (!TestStore::run(store.path(), QStringLiteral("delete from %1 where 机身码='%2'").arg(table, code)))
        return false;
    for (qsizetype i = 0; i < days.size(); ++i)
        if (!TestStore::run(store.path(), QStringLiteral("insert into %1 values ('%2', %3, '%4', '08时00分', '无药量报警')")
                                              .arg(table, code)
                                              .arg(i + 1)
                                              .arg(days.at(i).toString(QStringLiteral("yy年MM月dd日")))))
            return false;
    return true;
}

} // namespace

// Texts of the report whose width grows with the data, printed whole rather than cut short.
class ReportWideTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void longSpanPrintedWhole_data();
    void longSpanPrintedWhole();
    void weeksNamedByTheirDays();
};

void ReportWideTextsTest::longSpanPrintedWhole_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("recorded");
    QTest::addColumn<QString>("shown");
    const QDate last(2025, 1, 15);
    QTest::newRow("a month") << last.addDays(-29) << 30 << "30/30";
    QTest::newRow("1,000 days") << last.addDays(-999) << 1000 << "1000/1000";
    QTest::newRow("1,200 of 1,300 days") << last.addDays(-1299) << 1200 << "1200/1300";
    QTest::newRow("since 2000, the earliest year a pump's date reads") << QDate(2000, 1, 1) << 9147 << "9147/9147";
}

// The 全部 row of page 1 counts days over every stored record: years of them still fit.
void ReportWideTextsTest::longSpanPrintedWhole()
{
    QFETCH(QDate, first);
    QFETCH(int, recorded);
    QFETCH(QString, shown);
    TestStore store;
    const QString code = storedPump();
    QVERIFY(!code.isEmpty());
    QVERIFY(storeDailyTotals(store, code, first, QDate(2025, 1, 15), recorded));
    const QString pdf = store.path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    const QString text = pageText(pdf, 1);
    QVERIFY2(text.contains(QStringLiteral("全部 %1 ").arg(shown)), qPrintable(text));
    QVERIFY2(!text.contains(shown.section(u'/', 0, 0) + QStringLiteral("/") + ellipsis), qPrintable(text));
}

// Across a new year each week's column says which days it holds, and a week the range cuts is
// marked with the days it has.
void ReportWideTextsTest::weeksNamedByTheirDays()
{
    TestStore store;
    const QString code = storedPump();
    QVERIFY(!code.isEmpty());
    // Wednesday 2024-12-04 to Wednesday 2025-01-15: seven weeks, the first and the last cut.
    QVERIFY(storeDailyTotals(store, code, QDate(2024, 12, 4), QDate(2025, 1, 15), 43));
    QVERIFY(storeAlarms(store, code, {QDate(2024, 12, 5), QDate(2024, 12, 31), QDate(2025, 1, 14)}));
    const QString pdf = store.path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf, "--since", "2024-12-04", "--until", "2025-01-15"})
                 .exitCode,
             0);
    const QString text = pageText(pdf, 2);
    const int table = int(text.indexOf(QStringLiteral("报警（周一至周日）")));
    QVERIFY2(table >= 0, qPrintable(text));
    const QStringList words = text.mid(table).split(QRegularExpression(QStringLiteral("\\s+")));
    for (const char *word : {"12-04", "至12-08", "仅5天", "12-30", "至01-05", "01-13", "至01-15", "仅3天"})
        QVERIFY2(words.contains(QString::fromUtf8(word)), qPrintable(QString::fromUtf8(word) + u'\n' + text));
    QVERIFY2(!text.mid(table).section(QStringLiteral("无药量报警"), 0, 0).contains(ellipsis), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("“仅N天”：报告范围只含该周的 N 天")), qPrintable(text));

    // The workbook's 概览 names the same weeks by their days.
    const QString xlsx = store.path(QStringLiteral("report.xlsx"));
    QCOMPARE(ReportRun::program({"--report", code, "--xlsx", xlsx, "--since", "2024-12-04", "--until", "2025-01-15"})
                 .exitCode,
             0);
    QString problem;
    const QJsonArray sheets = ReportRun::workbook(xlsx, &problem);
    QVERIFY2(!sheets.isEmpty(), qPrintable(problem));
    QStringList cells;
    for (const QJsonValue &row : sheets.first().toObject().value(QStringLiteral("rows")).toArray())
        for (const QJsonValue &cell : row.toArray())
            if (cell.isArray())
                cells << cell.toArray().at(1).toVariant().toString();
    for (const char *line : {"2024-12-04 至2024-12-08 仅5天：无药量报警 1 次", "2024-12-30 至2025-01-05：无药量报警 1 次",
                             "2025-01-13 至2025-01-15 仅3天：无药量报警 1 次"})
        QVERIFY2(cells.contains(QString::fromUtf8(line)), qPrintable(QString::fromUtf8(line) + u'\n' + cells.join(u'\n')));
}

QTEST_GUILESS_MAIN(ReportWideTextsTest)
#include "tst_reportwidetexts.moc"
