#include "csvtext.h"
#include "pumpcolumns.h"
#include "pumpsummary.h"
#include "recordtime.h"
#include "reportpagination.h"
#include "storednumber.h"

#include <QtTest>

namespace {

// Records given as {date, time, value}, numbered in order as a download numbers them.
StoredTable records(const QList<QStringList> &dateTimeValue)
{
    StoredTable table;
    int number = 0;
    for (const QStringList &record : dateTimeValue)
        table.rows << QStringList{QStringLiteral("1"), QString::number(++number), record.at(0), record.at(1), record.at(2)};
    return table;
}

QString day(int dayOfMonth)
{
    return QStringLiteral("12年05月%1日").arg(dayOfMonth, 2, 10, QLatin1Char('0'));
}

const QString noon = QStringLiteral("12时00分");

QString describe(const std::optional<DailyTotalStats> &stats)
{
    if (!stats)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3/%4").arg(stats->days).arg(stats->mean, 0, 'f', 2).arg(stats->lowest).arg(stats->highest);
}

QString describe(const PumpSummary &summary)
{
    const auto optional = [](const std::optional<double> &value) {
        return value ? QString::number(*value, 'f', 2) : QStringLiteral("none");
    };
    return QStringLiteral("%1 per day over %2 days, mean %3")
        .arg(optional(summary.bolusesPerDay))
        .arg(summary.bolusDays)
        .arg(optional(summary.meanBolus));
}

QString describe(const QList<AlarmCount> &alarms)
{
    QStringList parts;
    for (const AlarmCount &alarm : alarms)
        parts << QStringLiteral("%1=%2").arg(alarm.name).arg(alarm.count);
    return parts.join(QLatin1Char(' '));
}

} // namespace

class ReportSummaryTest : public QObject
{
    Q_OBJECT
private slots:
    void recordTime_data();
    void recordTime();
    void dailyTotals_data();
    void dailyTotals();
    void boluses_data();
    void boluses();
    void alarms_data();
    void alarms();
    void storedSums_data();
    void storedSums();
    void pumpWithoutRecords();
    void pagination_data();
    void pagination();
    void csvField_data();
    void csvField();
};

void ReportSummaryTest::recordTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QDate>("expected"); // invalid when the record is not a real moment
    QTest::newRow("ordinary") << "12年05月23日" << "14时30分" << QDate(2012, 5, 23);
    QTest::newRow("leap day") << "12年02月29日" << "00时00分" << QDate(2012, 2, 29);
    QTest::newRow("BCD letters in the year") << "1a年05月23日" << "14时30分" << QDate();
    QTest::newRow("no such day") << "13年02月29日" << "14时30分" << QDate();
    QTest::newRow("month 13") << "12年13月01日" << "14时30分" << QDate();
    QTest::newRow("hour 24") << "12年05月23日" << "24时00分" << QDate();
    QTest::newRow("BCD letters in the time") << "12年05月23日" << "1f时30分" << QDate();
    QTest::newRow("empty texts") << "" << "" << QDate();
    QTest::newRow("full-width digits") << "１２年05月23日" << "14时30分" << QDate();
}

void ReportSummaryTest::recordTime()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDate, expected);
    QCOMPARE(RecordTime::isValid(date, time), expected.isValid());
    if (expected.isValid())
        QCOMPARE(RecordTime::date(date), expected);
}

void ReportSummaryTest::dailyTotals_data()
{
    QTest::addColumn<QList<QStringList>>("recorded");
    QTest::addColumn<QString>("shortSpan"); // days/mean/lowest/highest
    QTest::addColumn<QString>("longSpan");
    QTest::addColumn<QString>("all");
    QTest::addColumn<int>("charted");
    QTest::addColumn<int>("invalid");

    QList<QStringList> twentyDays;
    // Newest first, as nothing promises the stored order follows the dates.
    for (int d = 20; d >= 1; --d)
        twentyDays << QStringList{day(d), noon, QString::number(9 + d)};
    QTest::newRow("twenty days, stored newest first")
        << twentyDays << "7/26.00/23/29" << "14/22.50/16/29" << "20/19.50/10/29" << 20 << 0;

    QList<QStringList> withInvalid = twentyDays;
    withInvalid << QStringList{QStringLiteral("1a年05月21日"), noon, QStringLiteral("999")}
                << QStringList{day(22), QStringLiteral("2b时00分"), QStringLiteral("999")};
    QTest::newRow("invalid dates are counted, never charted")
        << withInvalid << "7/26.00/23/29" << "14/22.50/16/29" << "20/19.50/10/29" << 20 << 2;

    QTest::newRow("only invalid dates: no mean over zero days")
        << QList<QStringList>{{QStringLiteral("1a年05月23日"), noon, QStringLiteral("20")}} << "none" << "none"
        << "none" << 0 << 1;
    QTest::newRow("fewer days than the span")
        << QList<QStringList>{{day(1), noon, QStringLiteral("10")}, {day(3), noon, QStringLiteral("20.5")}}
        << "2/15.25/10/20.5" << "2/15.25/10/20.5" << "2/15.25/10/20.5" << 2 << 0;
    QTest::newRow("a day recorded twice keeps its later record")
        << QList<QStringList>{{day(1), noon, QStringLiteral("10")}, {day(1), noon, QStringLiteral("30")}}
        << "1/30.00/30/30" << "1/30.00/30/30" << "1/30.00/30/30" << 1 << 0;
    QTest::newRow("a total that is not a number is left out")
        << QList<QStringList>{{day(1), noon, QStringLiteral("10")}, {day(2), noon, QStringLiteral("x")}}
        << "1/10.00/10/10" << "1/10.00/10/10" << "1/10.00/10/10" << 1 << 0;
}

void ReportSummaryTest::dailyTotals()
{
    QFETCH(QList<QStringList>, recorded);
    PumpReportData data;
    data.dailyTotalRecords = records(recorded);
    const PumpSummary summary = summarize(data);
    QTEST(describe(summary.lastShortSpan), "shortSpan");
    QTEST(describe(summary.lastLongSpan), "longSpan");
    QTEST(describe(summary.allDays), "all");
    QTEST(int(summary.dailyTotals.size()), "charted");
    QTEST(summary.invalidDates, "invalid");
    for (qsizetype i = 1; i < summary.dailyTotals.size(); ++i)
        QVERIFY(summary.dailyTotals.at(i - 1).date < summary.dailyTotals.at(i).date);
}

void ReportSummaryTest::boluses_data()
{
    QTest::addColumn<QList<QStringList>>("recorded");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QList<QStringList>() << "none per day over 0 days, mean none";
    QTest::newRow("six over three calendar days")
        << QList<QStringList>{{day(1), noon, "1"}, {day(1), noon, "2"}, {day(2), noon, "3"},
                              {day(3), noon, "4"}, {day(3), noon, "5"}, {day(3), noon, "6"}}
        << "2.00 per day over 3 days, mean 3.50";
    QTest::newRow("a day without boluses still counts as a day")
        << QList<QStringList>{{day(1), noon, "2"}, {day(10), noon, "4"}} << "0.20 per day over 10 days, mean 3.00";
    QTest::newRow("invalid dates: doses count, days cannot")
        << QList<QStringList>{{"1a年05月23日", noon, "2"}, {"12年05月2c日", noon, "4"}}
        << "none per day over 0 days, mean 3.00";
}

void ReportSummaryTest::boluses()
{
    QFETCH(QList<QStringList>, recorded);
    PumpReportData data;
    data.bolusRecords = records(recorded);
    const PumpSummary summary = summarize(data);
    QCOMPARE(summary.bolusCount, recorded.size());
    QTEST(describe(summary), "expected");
}

void ReportSummaryTest::alarms_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList() << "";
    QTest::newRow("most frequent first, ties by name")
        << QStringList{"低电量报警", "系统错误", "低电量报警", "无药量报警", "系统错误", "低电量报警"}
        << "低电量报警=3 系统错误=2 无药量报警=1";
    QStringList ten;
    for (int name = 0; name < 10; ++name)
        for (int times = 0; times <= name; ++times)
            ten << QStringLiteral("报警%1").arg(name);
    QTest::newRow("ten names: eight and the rest as 其他")
        << ten << "报警9=10 报警8=9 报警7=8 报警6=7 报警5=6 报警4=5 报警3=4 报警2=3 其他=3";
    QStringList eight = ten.mid(ten.indexOf("报警2"));
    QTest::newRow("eight names: no 其他") << eight
                                         << "报警9=10 报警8=9 报警7=8 报警6=7 报警5=6 报警4=5 报警3=4 报警2=3";
}

void ReportSummaryTest::alarms()
{
    QFETCH(QStringList, names);
    QList<QStringList> recorded;
    for (const QString &name : names)
        recorded << QStringList{day(1), noon, name};
    PumpReportData data;
    data.alarmRecords = records(recorded);
    QTEST(describe(summarize(data).alarms), "expected");
}

void ReportSummaryTest::storedSums_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("sum");
    QTest::newRow("24 times 0.1, where float sums drift") << QStringList(24, "0.1") << "2.4";
    QTest::newRow("as many decimals as the most precise") << QStringList{"0.75", "1", "0.8"} << "2.55";
    QTest::newRow("whole numbers") << QStringList{"1", "2", "0"} << "3";
    QTest::newRow("texts that are not numbers add nothing") << QStringList{"1.5", "", "nan", "x"} << "1.5";
    QTest::newRow("nothing") << QStringList() << "0";
}

void ReportSummaryTest::storedSums()
{
    QFETCH(QStringList, stored);
    QTEST(StoredNumber::sum(stored), "sum");
}

void ReportSummaryTest::pumpWithoutRecords()
{
    PumpReportData data;
    data.basalRates.rows << (QStringList{"1", ""} + QStringList(24, "0.5"));
    const PumpSummary summary = summarize(data);
    QVERIFY(!summary.hasRecords);
    QCOMPARE(summary.basalRates, QStringList(24, "0.5"));
    QCOMPARE(summary.basalTotal, QStringLiteral("12.0"));
    QCOMPARE(summary.primingCount, 0);
    QCOMPARE(summary.primingTotal, QStringLiteral("0"));
    QVERIFY(!summary.allDays && !summary.bolusesPerDay && !summary.meanBolus);
    QVERIFY(summary.alarms.isEmpty());
}

void ReportSummaryTest::pagination_data()
{
    QTest::addColumn<QList<int>>("rowCounts");
    QTest::addColumn<QString>("pages"); // table:first+count, "c" when continued
    QTest::newRow("empty tables still get a page") << QList<int>{0, 0} << "0:0+0 1:0+0";
    QTest::newRow("exactly one page") << QList<int>{40} << "0:0+40";
    QTest::newRow("one row more") << QList<int>{41} << "0:0+40 0:40+1c";
    QTest::newRow("each table starts a page") << QList<int>{3, 85, 0}
                                              << "0:0+3 1:0+40 1:40+40c 1:80+5c 2:0+0";
}

void ReportSummaryTest::pagination()
{
    QFETCH(QList<int>, rowCounts);
    QStringList described;
    for (const DetailPage &page : detailPages(rowCounts, 40))
        described << QStringLiteral("%1:%2+%3%4")
                         .arg(page.table)
                         .arg(page.firstRow)
                         .arg(page.rowCount)
                         .arg(page.continued ? "c" : "");
    QTEST(described.join(' '), "pages");
}

void ReportSummaryTest::csvField_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::newRow("zero") << "0" << "0";
    QTest::newRow("leading zeros") << "007" << "007";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("Chinese date") << "12年05月23日" << "12年05月23日";
    QTest::newRow("comma") << "a,b" << "\"a,b\"";
    QTest::newRow("quotes doubled") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("line break") << "a\r\nb" << "\"a\r\nb\"";
    QTest::newRow("surrounding space kept") << " a" << "\" a\"";
}

void ReportSummaryTest::csvField()
{
    QFETCH(QString, value);
    QTEST(CsvText::field(value), "field");
}

QTEST_APPLESS_MAIN(ReportSummaryTest)
#include "tst_reportsummary.moc"
