#include "csvtext.h"
#include "dailytotalchart.h"
#include "filenamepart.h"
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
    // Each row gets five cells: a constant "1", the running number, date, time and value.
    // Numbering restarts at 1 on every call, and each record must hold at least three texts
    // because at() does not tolerate a missing index.
    StoredTable table;
    int number = 0;
    for (const QStringList &record : dateTimeValue)
        table.rows << QStringList{QStringLiteral("1"), QString::number(++number), record.at(0), record.at(1), record.at(2)};
    return table;
}

// Builds a date text in May 2012 with the day padded to two digits, so day(3) gives "12年05月03日".
// The day is not checked against the calendar.
QString day(int dayOfMonth)
{
    return QStringLiteral("12年05月%1日").arg(dayOfMonth, 2, 10, QLatin1Char('0'));
}

// A stored date text of a real date.
QString stored(const QDate &date)
{
    // The two-digit year drops the century: 2024-12-28 becomes "24年12月28日". Code reading the text
    // back has to supply the century itself.
    return date.toString(QStringLiteral("yy年MM月dd日"));
}

// Records that share this time and a date tie exactly, so tests using it for several rows of one
// day also exercise how ties are settled.
const QString noon = QStringLiteral("12时00分");
const QString downloadYear = QStringLiteral("2012");

// Daily totals of noon on the given dates, each with the given units.
QList<QStringList> totalsOn(const QList<QDate> &dates, const QString &units = QStringLiteral("10"))
{
    // Keeps the order of the given dates. As all totals are equal, mean, lowest and highest
    // coincide, and a test can look at nothing but which days were counted.
    QList<QStringList> recorded;
    for (const QDate &date : dates)
        recorded << QStringList{stored(date), noon, units};
    return recorded;
}

QString describe(const std::optional<DailyTotalStats> &stats)
{
    // An absent result must stay distinguishable from statistics that happen to be zero.
    if (!stats)
        return QStringLiteral("none");
    return QStringLiteral("%1/%2/%3/%4 of %5..%6")
        .arg(stats->recordedDays)
        .arg(stats->mean, 0, 'f', 2)
        .arg(stats->lowest)
        .arg(stats->highest)
        .arg(stats->first.toString(Qt::ISODate), stats->last.toString(Qt::ISODate));
}

// Covers only the bolus part of the summary. An absent average prints as "none", so it cannot be
// mistaken for a real 0.00.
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

// Keeps the order of the list, so comparing the text checks the sorting as well as the counts. No
// alarms give an empty text.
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
    void calendarRanges_data();
    void calendarRanges();
    void chartLabelsNeverOverlap_data();
    void chartLabelsNeverOverlap();
    void skippedValuesCounted();
    void rounding_data();
    void rounding();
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
    void fileNamesNeverCollide();
};

void ReportSummaryTest::recordTime_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // One column serves two checks: its validity is the expected answer of isValid(), and its
    // value is the expected date when there is one.
    QTest::addColumn<QDate>("expected"); // invalid when the record is not a real moment
    QTest::addColumn<int>("latestYear");  // of the newest download
    QTest::newRow("ordinary") << "12年05月23日" << "14时30分" << QDate(2012, 5, 23) << 2025;
    QTest::newRow("leap day") << "12年02月29日" << "00时00分" << QDate(2012, 2, 29) << 2025;
    QTest::newRow("BCD letters in the year") << "1a年05月23日" << "14时30分" << QDate() << 2025;
    QTest::newRow("no such day") << "13年02月29日" << "14时30分" << QDate() << 2025;
    QTest::newRow("month 13") << "12年13月01日" << "14时30分" << QDate() << 2025;
    QTest::newRow("hour 24") << "12年05月23日" << "24时00分" << QDate() << 2025;
    QTest::newRow("BCD letters in the time") << "12年05月23日" << "1f时30分" << QDate() << 2025;
    QTest::newRow("empty texts") << "" << "" << QDate() << 2025;
    // Full-width digits count as digits in Unicode, so a parser relying on a general digit test
    // would let them through. Only the plain ASCII digits are accepted.
    QTest::newRow("full-width digits") << "１２年05月23日" << "14时30分" << QDate() << 2025;
    // The limit is inclusive: the last day of the newest download's own year is still accepted.
    QTest::newRow("the year of the newest download") << "25年12月31日" << "23时59分" << QDate(2025, 12, 31) << 2025;
    QTest::newRow("a year after the newest download is garbled, not 2099")
        << "99年01月05日" << "08时00分" << QDate() << 2025;
}

void ReportSummaryTest::recordTime()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QDate, expected);
    QFETCH(int, latestYear);
    QCOMPARE(RecordTime::isValid(date, time, latestYear), expected.isValid());
    // The date is compared only for valid records; what date() returns for the others is left open
    // here.
    if (expected.isValid())
        QCOMPARE(RecordTime::date(date, latestYear), expected);
}

void ReportSummaryTest::dailyTotals_data()
{
    // The short span is the 7 calendar days ending on the newest usable date and the long span is
    // the 14 ending there. "all" runs from the first usable date to the last.
    QTest::addColumn<QList<QStringList>>("recorded");
    QTest::addColumn<QString>("shortSpan"); // recorded days/mean/lowest/highest of first..last
    QTest::addColumn<QString>("longSpan");
    QTest::addColumn<QString>("all");
    QTest::addColumn<int>("charted");
    QTest::addColumn<int>("setAside"); // further rows of a charted date
    QTest::addColumn<int>("invalid");

    // Day d carries 9 + d units, so every day has its own value, from 10 on day 1 to 29 on day 20,
    // and a day wrongly included or dropped changes the statistics.
    QList<QStringList> twentyDays;
    // Newest first, as nothing promises the stored order follows the dates.
    for (int d = 20; d >= 1; --d)
        twentyDays << QStringList{day(d), noon, QString::number(9 + d)};
    // Days 14 to 20 hold 23 to 29, mean 26; days 7 to 20 hold 16 to 29, mean 22.5; all twenty hold
    // 10 to 29, mean 19.5.
    QTest::newRow("twenty days, stored newest first")
        << twentyDays << "7/26.00/23/29 of 2012-05-14..2012-05-20" << "14/22.50/16/29 of 2012-05-07..2012-05-20"
        << "20/19.50/10/29 of 2012-05-01..2012-05-20" << 20 << 0 << 0;

    // One row has an unreadable date, the other a real date with an unreadable time, and both
    // count as invalid. If either leaked in, 999 would show as the highest value, and day 22 would
    // also move the end of every span.
    QList<QStringList> withInvalid = twentyDays;
    withInvalid << QStringList{QStringLiteral("1a年05月21日"), noon, QStringLiteral("999")}
                << QStringList{day(22), QStringLiteral("2b时00分"), QStringLiteral("999")};
    QTest::newRow("invalid dates are counted, never charted")
        << withInvalid << "7/26.00/23/29 of 2012-05-14..2012-05-20" << "14/22.50/16/29 of 2012-05-07..2012-05-20"
        << "20/19.50/10/29 of 2012-05-01..2012-05-20" << 20 << 0 << 2;

    QTest::newRow("only invalid dates: no mean over zero days")
        << QList<QStringList>{{QStringLiteral("1a年05月23日"), noon, QStringLiteral("20")}} << "none" << "none"
        << "none" << 0 << 0 << 1;
    // The short span starts six days before the newest date, 3 May, hence 27 April, and the long
    // one thirteen days before, hence 20 April. The mean divides by the two recorded days, not by
    // the calendar days: 30.5 / 2 = 15.25.
    QTest::newRow("fewer days than the span: the range still counts calendar days")
        << QList<QStringList>{{day(1), noon, QStringLiteral("10")}, {day(3), noon, QStringLiteral("20.5")}}
        << "2/15.25/10/20.5 of 2012-04-27..2012-05-03" << "2/15.25/10/20.5 of 2012-04-20..2012-05-03"
        << "2/15.25/10/20.5 of 2012-05-01..2012-05-03" << 2 << 0 << 0;
    QTest::newRow("two rows of one time: the one stored later")
        << QList<QStringList>{{day(1), noon, QStringLiteral("10")}, {day(1), noon, QStringLiteral("30")}}
        << "1/30.00/30/30 of 2012-04-25..2012-05-01" << "1/30.00/30/30 of 2012-04-18..2012-05-01"
        << "1/30.00/30/30 of 2012-05-01..2012-05-01" << 1 << 1 << 0;
    // A pump writes the day's total at its end; an earlier row of that date is a partial reading.
    QTest::newRow("two rows of one date: the latest in the day, whatever the stored order")
        << QList<QStringList>{{day(1), noon, QStringLiteral("38.5")},
                              {day(2), QStringLiteral("23时59分"), QStringLiteral("40")},
                              {day(2), QStringLiteral("08时00分"), QStringLiteral("5.2")}}
        << "2/39.25/38.5/40 of 2012-04-26..2012-05-02" << "2/39.25/38.5/40 of 2012-04-19..2012-05-02"
        << "2/39.25/38.5/40 of 2012-05-01..2012-05-02" << 2 << 1 << 0;
    // The unreadable total on day 2 removes that day entirely: the spans end on day 1, and the row
    // counts neither as an invalid date nor as one set aside.
    QTest::newRow("a total that is not a number is left out")
        << QList<QStringList>{{day(1), noon, QStringLiteral("10")}, {day(2), noon, QStringLiteral("x")}}
        << "1/10.00/10/10 of 2012-04-25..2012-05-01" << "1/10.00/10/10 of 2012-04-18..2012-05-01"
        << "1/10.00/10/10 of 2012-05-01..2012-05-01" << 1 << 0 << 0;
}

void ReportSummaryTest::dailyTotals()
{
    QFETCH(QList<QStringList>, recorded);
    PumpRecords data;
    data.dailyTotalRecords = records(recorded);
    const PumpSummary summary = summarize(data);
    QTEST(describe(summary.lastShortSpan), "shortSpan");
    QTEST(describe(summary.lastLongSpan), "longSpan");
    QTEST(describe(summary.allDays), "all");
    QTEST(int(summary.dailyTotals.size()), "charted");
    QTEST(summary.sameDayRowsSetAside, "setAside");
    QTEST(summary.invalidDates, "invalid");
    for (qsizetype i = 1; i < summary.dailyTotals.size(); ++i)
        QVERIFY(summary.dailyTotals.at(i - 1).date < summary.dailyTotals.at(i).date);
}

void ReportSummaryTest::calendarRanges_data()
{
    QTest::addColumn<QList<QDate>>("recordedDays");
    QTest::addColumn<QString>("shortSpan");
    QTest::addColumn<QString>("longSpan");
    QTest::addColumn<QString>("firstCharted"); // the chart's first calendar day
    // Counting back six and thirteen days from here gives 2024-12-30 and 2024-12-23, the starts of
    // both spans in every row below, on the far side of the new year.
    const QDate newest(2025, 1, 5);
    QTest::newRow("one day") << QList<QDate>{newest} << "1/10.00/10/10 of 2024-12-30..2025-01-05"
                             << "1/10.00/10/10 of 2024-12-23..2025-01-05" << "2025-01-05";
    // Five recorded days over nine calendar days across a new year: the last 7 calendar days
    // hold four of them, not all five.
    QTest::newRow("five days with gaps across a year")
        << QList<QDate>{{2024, 12, 28}, {2024, 12, 30}, {2025, 1, 2}, {2025, 1, 3}, newest}
        << "4/10.00/10/10 of 2024-12-30..2025-01-05" << "5/10.00/10/10 of 2024-12-23..2025-01-05" << "2024-12-28";
    // Gaps 0 to 6, with 3 missing, put six days into the short span; gaps 8 and 9 are reached only
    // by the long one. The oldest, nine days back, is 2024-12-27, where the chart begins.
    QList<QDate> eight;
    for (int gap : {0, 1, 2, 4, 5, 6, 8, 9})
        eight << newest.addDays(-gap);
    QTest::newRow("eight days over ten") << eight << "6/10.00/10/10 of 2024-12-30..2025-01-05"
                                         << "8/10.00/10/10 of 2024-12-23..2025-01-05" << "2024-12-27";
    // These 31 records stretch over 61 calendar days. The short span holds those 0, 2, 4 and 6
    // days back, the long one those up to 12 days back, seven in all. The chart starts 30 days
    // before the newest date, on 2024-12-06.
    QList<QDate> month;
    for (int back = 0; back < 31; ++back)
        month << newest.addDays(-2 * back);
    QTest::newRow("31 days every other day: the chart keeps the last 31 calendar days")
        << month << "4/10.00/10/10 of 2024-12-30..2025-01-05" << "7/10.00/10/10 of 2024-12-23..2025-01-05"
        << "2024-12-06";
}

void ReportSummaryTest::calendarRanges()
{
    QFETCH(QList<QDate>, recordedDays);
    PumpRecords data;
    data.registration.rows << QStringList{"1", "", "", "", "", "2025-01-06 09:00", "张三"};
    data.dailyTotalRecords = records(totalsOn(recordedDays));
    const PumpSummary summary = summarize(data);
    QTEST(describe(summary.lastShortSpan), "shortSpan");
    QTEST(describe(summary.lastLongSpan), "longSpan");
    QCOMPARE(summary.dailyTotals.size(), recordedDays.size());
    QTEST(DailyTotalChart::firstShownDay(summary.dailyTotals).toString(Qt::ISODate), "firstCharted");
}

void ReportSummaryTest::chartLabelsNeverOverlap_data()
{
    // Two widths are tried because dates can be labelled with or without the year, and the longer
    // text forces wider spacing.
    QTest::addColumn<qreal>("labelWidth");
    QTest::newRow("month and day") << qreal(60);
    QTest::newRow("with the year") << qreal(120);
}

void ReportSummaryTest::chartLabelsNeverOverlap()
{
    QFETCH(qreal, labelWidth);
    constexpr qreal plotWidth = 940;
    for (int days = 1; days <= DailyTotalChart::maxDays; ++days) {
        const qreal slotWidth = plotWidth / std::max(days, 7);
        const QList<int> labelled = DailyTotalChart::labelledSlots(days, slotWidth, labelWidth);
        QVERIFY2(!labelled.isEmpty() && labelled.last() == days - 1, qPrintable(QString::number(days)));
        QVERIFY(labelled.first() >= 0);
        for (qsizetype i = 1; i < labelled.size(); ++i)
            QVERIFY2((labelled.at(i) - labelled.at(i - 1)) * slotWidth > labelWidth, qPrintable(QString::number(days)));
    }
}

void ReportSummaryTest::skippedValuesCounted()
{
    PumpRecords data;
    data.basalRates.rows << (QStringList{"1", ""} + QStringList(12, "0.5") + QStringList(12, ""));
    data.primingRecords = records({{day(1), noon, "2.5"}, {day(1), noon, "?"}});
    data.bolusRecords = records({{day(1), noon, "3"}, {day(1), noon, ""}});
    data.dailyTotalRecords = records({{"1a年05月01日", noon, "20"}, {day(2), QStringLiteral("2f时00分"), "20"}});
    const PumpSummary summary = summarize(data);
    QCOMPARE(summary.basalTotal, QStringLiteral("6.0"));
    QCOMPARE(summary.emptyBasalPeriods, 12);
    QCOMPARE(summary.primingTotal, QStringLiteral("2.5"));
    QCOMPARE(summary.uncountablePrimings, 1);
    QCOMPARE(*summary.meanBolus, 3.0);
    QCOMPARE(summary.uncountableBoluses, 1);
    // Records, but none datable: the chart says so instead of "无记录".
    QVERIFY(summary.dailyTotals.isEmpty());
    QCOMPARE(summary.undatedDailyTotals, 2);
}

void ReportSummaryTest::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    // Each of these lies just below its half in binary.
    QTest::newRow("40.025") << 40.025 << 2 << "40.03";
    QTest::newRow("4.525") << 4.525 << 2 << "4.53";
    // The nearest double to 1.005 is slightly smaller, so plain formatting to two decimals would
    // print 1.00. The expected text follows the decimal number a reader sees.
    QTest::newRow("1.005") << 1.005 << 2 << "1.01";
    QTest::newRow("a mean of four days, 160.1 / 4") << 160.1 / 4 << 2 << "40.03";
    // The carry runs through every digit and adds one in front, and both decimals are still
    // printed.
    QTest::newRow("carried over the point") << 9.995 << 2 << "10.00";
    // Guards the other side: the correction for binary error must not lift values that really lie
    // below the half.
    QTest::newRow("below the half") << 2.674 << 2 << "2.67";
    // A half goes up, not to the even neighbour 2, and zero decimals leave no trailing point.
    QTest::newRow("whole") << 2.5 << 0 << "3";
    QTest::newRow("zero") << 0.0 << 1 << "0.0";
    QTest::newRow("float noise of a sum") << 0.1 + 0.2 << 1 << "0.3";
}

void ReportSummaryTest::rounding()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QTEST(StoredNumber::rounded(value, decimals), "text");
}

void ReportSummaryTest::boluses_data()
{
    QTest::addColumn<QList<QStringList>>("recorded");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QList<QStringList>() << "none per day over 0 days, mean none";
    // Six doses over three days give 2.00 per day, and their sum 21 / 6 gives the mean 3.50.
    QTest::newRow("six over three calendar days")
        << QList<QStringList>{{day(1), noon, "1"}, {day(1), noon, "2"}, {day(2), noon, "3"},
                              {day(3), noon, "4"}, {day(3), noon, "5"}, {day(3), noon, "6"}}
        << "2.00 per day over 3 days, mean 3.50";
    // The days run from the first to the last dated dose, both included: 2 doses / 10 days = 0.20.
    // Counting only days with doses would give 1.00.
    QTest::newRow("a day without boluses still counts as a day")
        << QList<QStringList>{{day(1), noon, "2"}, {day(10), noon, "4"}} << "0.20 per day over 10 days, mean 3.00";
    // Without a single usable date there is no day to divide by, so the daily average is absent,
    // while the mean still uses both doses: (2 + 4) / 2 = 3.00.
    QTest::newRow("invalid dates: doses count, days cannot")
        << QList<QStringList>{{"1a年05月23日", noon, "2"}, {"12年05月2c日", noon, "4"}}
        << "none per day over 0 days, mean 3.00";
}

void ReportSummaryTest::boluses()
{
    QFETCH(QList<QStringList>, recorded);
    PumpRecords data;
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
    // Name n occurs n + 1 times, so the ten names have ten different counts from 1 to 10 and their
    // order is fully determined.
    QStringList ten;
    for (int name = 0; name < 10; ++name)
        for (int times = 0; times <= name; ++times)
            ten << QStringLiteral("报警%1").arg(name);
    // The two rarest names, with 1 and 2 alarms, merge into 其他=3. It stays at the end and takes no
    // part in the ranking by count.
    QTest::newRow("ten names: eight and the rest as 其他")
        << ten << "报警9=10 报警8=9 报警7=8 报警6=7 报警5=6 报警4=5 报警3=4 报警2=3 其他=3";
    // The entries are grouped by name in ascending order, so cutting at the first 报警2 removes
    // exactly the two rarest names and leaves eight, the most that are listed without merging.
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
    PumpRecords data;
    data.alarmRecords = records(recorded);
    QTEST(describe(summarize(data).alarms), "expected");
}

void ReportSummaryTest::storedSums_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("sum");
    QTest::newRow("24 times 0.1, where float sums drift") << QStringList(24, "0.1") << "2.4";
    // The 0.75 sets two decimals for the whole sum, giving 2.55; the precision comes from the
    // stored texts, not from a fixed setting.
    QTest::newRow("as many decimals as the most precise") << QStringList{"0.75", "1", "0.8"} << "2.55";
    QTest::newRow("whole numbers") << QStringList{"1", "2", "0"} << "3";
    // Qt's number parsing accepts "nan" as a double, and adding it would turn the whole sum into
    // NaN, so a successful conversion alone is not enough.
    QTest::newRow("texts that are not numbers add nothing") << QStringList{"1.5", "", "nan", "x"} << "1.5";
    // With no text to take decimals from, the result is a plain "0". The priming total of a pump
    // without records shows the same form.
    QTest::newRow("nothing") << QStringList() << "0";
}

void ReportSummaryTest::storedSums()
{
    QFETCH(QStringList, stored);
    QTEST(StoredNumber::sum(stored).text, "sum");
}

void ReportSummaryTest::pumpWithoutRecords()
{
    PumpRecords data;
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
    // For example "1:40+40c" is a page of table 1 that starts at row 40, counted from 0, holds 40
    // rows and continues an earlier page.
    QTest::addColumn<QString>("pages"); // table:first+count, "c" when continued
    QTest::newRow("empty tables still get a page") << QList<int>{0, 0} << "0:0+0 1:0+0";
    // A full page must not be followed by an empty one; the next page starts only with row 41.
    QTest::newRow("exactly one page") << QList<int>{40} << "0:0+40";
    QTest::newRow("one row more") << QList<int>{41} << "0:0+40 0:40+1c";
    // The 85 rows split into 40, 40 and 5. The three rows of table 0 leave space on their page,
    // but table 1 does not use it, and the empty table 2 still gets its own page.
    QTest::newRow("each table starts a page") << QList<int>{3, 85, 0}
                                              << "0:0+3 1:0+40 1:40+40c 1:80+5c 2:0+0";
}

void ReportSummaryTest::pagination()
{
    QFETCH(QList<int>, rowCounts);
    QStringList described;
    // The page size of 40 is passed in here, so the expected pages above hold for this value only.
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
    // Some CSV readers trim unquoted fields, so a leading space is enough to require quotes.
    QTest::newRow("surrounding space kept") << " a" << "\" a\"";
    // A spreadsheet would run these as formulas.
    QTest::newRow("equals sign") << "=1+1" << "'=1+1";
    QTest::newRow("plus") << "+cmd" << "'+cmd";
    QTest::newRow("minus") << "-2+3" << "'-2+3";
    QTest::newRow("at sign") << "@SUM(A1)" << "'@SUM(A1)";
    // The tab gets the apostrophe like the signs above, but needs no quotes, unlike the carriage
    // return in the next row.
    QTest::newRow("tab first") << "\t=1" << "'\t=1";
    // Both rules apply, and their order matters: the apostrophe is put in front of the text first,
    // then quotes go around the whole, so the apostrophe ends up inside them.
    QTest::newRow("carriage return first") << "\r=1" << "\"'\r=1\"";
    // A leading minus is left alone when the whole text is a number; "-2+3" above is not one and
    // gets the apostrophe.
    QTest::newRow("a negative number stays a number") << "-1.5" << "-1.5";
    QTest::newRow("minus inside") << "a-b" << "a-b";
}

void ReportSummaryTest::csvField()
{
    QFETCH(QString, value);
    QTEST(CsvText::field(value), "field");
}

void ReportSummaryTest::fileNamesNeverCollide()
{
    // The codes are picked to be confused. Replacing each special character by an underscore would
    // merge "a.b", "a_b" and "a/b". Writing the dot as _002e without also escaping the underscore
    // would make "a.b" equal to "a_002eb".
    const QStringList codes{"12345678901", "a.b", "a_b", "a/b", "a_002eb", "AB", "ab", "张三", "../x", ""};
    QSet<QString> names;
    for (const QString &code : codes) {
        const QString name = fileNamePart(code);
        // The check comes before the insertion, otherwise each name would collide with itself. The
        // message shows the code that caused the clash.
        QVERIFY2(!names.contains(name), qPrintable(code));
        names.insert(name);
        // Without separators and dots a code such as "../x" cannot lead to another folder, nor can
        // a code add a file extension.
        QVERIFY(!name.contains('/') && !name.contains('.') && !name.contains('\\'));
    }
    // An ordinary code made of digits passes through unchanged, so the file name stays readable.
    QCOMPARE(fileNamePart("12345678901"), QStringLiteral("12345678901"));
}

// No application object is created, as the tests work on plain values without an event loop or
// widgets. The generated code included after this line is needed because the Q_OBJECT class is
// defined in a source file, and it has to come after the class.
QTEST_APPLESS_MAIN(ReportSummaryTest)
#include "tst_reportsummary.moc"
