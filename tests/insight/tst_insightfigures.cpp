#include "doseperweight.h"
#include "insightfigures.h"
#include "insightpump.h"
#include "insighttexts.h"
#include "pumpcolumns.h"
#include "pumprecords.h"

#include <QtTest>

#include <numeric>

namespace {

// Empty or malformed text gives an invalid QDate, not an error; rows rely on that to say that a
// date is not there.
QDate day(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

// Takes the ends as given, neither ordering nor checking them. Two empty texts make a range of two
// invalid dates, which the alarm rows use as their empty range.
DayRange range(const QString &first, const QString &last)
{
    return {day(first), day(last)};
}

// Two fixed decimals keep binary rounding noise out of the expected texts. An absent value reads
// "none", so it cannot be mistaken for a real zero, "0.00".
QString number(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("none");
}

// Amounts as a person writes them: "10", "12.5".
QString amount(double units)
{
    // Six significant digits are enough to print a sum of 0.6000000000000001 as 0.6.
    return QString::number(units, 'g', 6);
}

// QDate::toString() gives an empty text for an invalid date, which would turn "none..none" in a
// coverage line into a bare "..".
QString iso(const QDate &date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QStringLiteral("none");
}

QString describe(const DayRange &days)
{
    return days.isEmpty() ? QStringLiteral("empty") : iso(days.first) + QStringLiteral("..") + iso(days.last);
}

// Each day as "MM-dd total/bolus/basal xN", "!" when the bolus exceeds the total.
QString describe(const BasalBolusSplit &split)
{
    QStringList days;
    for (const DaySplit &one : split.days)
        days << QStringLiteral("%1 %2/%3/%4 x%5%6")
                    .arg(one.date.toString(QStringLiteral("MM-dd")))
                    .arg(amount(one.total), amount(one.bolus), amount(one.basal))
                    .arg(one.boluses)
                    .arg(one.bolusOverTotal ? QStringLiteral("!") : QString());
    // Only a percent sign followed by a digit is a placeholder, so the one after %5 and %6 is
    // printed as it stands, and an absent share reads "none%".
    return QStringLiteral("%1 | sums %2/%3/%4 | basal %5% bolus %6% | flagged %7, without total %8, uncountable %9")
        .arg(days.join(QStringLiteral(", ")))
        .arg(amount(split.total), amount(split.bolus), amount(split.basal))
        .arg(number(split.basalPercent()), number(split.bolusPercent()))
        .arg(split.flaggedDays)
        .arg(split.bolusesWithoutTotal)
        .arg(split.uncountableBoluses);
}

// Intervals lie between fills, so a single fill prints an empty list between the bars. The marks
// come from each interval's own flag and the closing count from changes.tooLong, so a row checks
// one against the other.
QString describe(const SiteChanges &changes)
{
    QStringList intervals;
    for (const SiteInterval &interval : changes.intervals)
        intervals << QString::number(interval.days, 'f', 2) + (interval.tooLong ? QStringLiteral("!") : QString());
    return QStringLiteral("fills %1 | %2 | mean %3 longest %4 flagged %5")
        .arg(changes.fills.size())
        .arg(intervals.join(QLatin1Char(' ')))
        .arg(number(changes.meanDays), number(changes.longestDays))
        .arg(changes.tooLong);
}

QString describe(const AlarmWeeks &weeks)
{
    QStringList series;
    for (const AlarmSeries &one : weeks.series) {
        QStringList counts;
        for (int count : one.perWeek)
            counts << QString::number(count);
        series << QStringLiteral("%1=%2").arg(one.name, counts.join(QLatin1Char(',')));
    }
    // The list of weeks is tested for emptiness before first(), which must not be called on an
    // empty list.
    return QStringLiteral("from %1, %2 weeks | %3")
        .arg(weeks.weekStarts.isEmpty() ? QStringLiteral("none") : iso(weeks.weekStarts.first()))
        .arg(weeks.weekStarts.size())
        .arg(series.join(QLatin1Char(' ')));
}

QString describe(const TableCoverage &coverage)
{
    return QStringLiteral("%1 records, %2..%3, %4 days, %5 invalid")
        .arg(coverage.records)
        .arg(iso(coverage.first), iso(coverage.last))
        .arg(coverage.daysWithRecords)
        .arg(coverage.invalidDates);
}

} // namespace

class InsightFiguresTest : public QObject {
    Q_OBJECT

private slots:
    void ranges_data();
    void ranges();
    void recordsAfterTheDownloadAreInvalid_data();
    void recordsAfterTheDownloadAreInvalid();
    void basalBolusSplit_data();
    void basalBolusSplit();
    void programmedBasal_data();
    void programmedBasal();
    void dosePerKilogram_data();
    void dosePerKilogram();
    void bolusTimes_data();
    void bolusTimes();
    void daysWithoutBolusAreRecordedDays_data();
    void daysWithoutBolusAreRecordedDays();
    void flaggedDaysNamed();
    void siteChanges_data();
    void siteChanges();
    void alarmsPerWeek_data();
    void alarmsPerWeek();
    void coverage_data();
    void coverage();
};

void InsightFiguresTest::ranges_data()
{
    // Rows must stream their values in the order and types of these columns. Plain literals are
    // stored as QString, so they fit the text columns.
    QTest::addColumn<RangeChoice>("choice");
    QTest::addColumn<QString>("firstRecord");
    QTest::addColumn<QString>("lastRecord");
    QTest::addColumn<QString>("newestTotal");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");

    const QString first = QStringLiteral("2024-11-20");
    const QString last = QStringLiteral("2025-01-31");
    const QString total = QStringLiteral("2025-01-30");
    // Both ends count: 7 days ending on 01-30 begin 6 days earlier, on 01-24. The later record of
    // 01-31 does not move the end while there is a total.
    QTest::newRow("7 days end at the newest total") << RangeChoice::Last7Days << first << last << total << QString()
                                                    << QString() << "2025-01-24..2025-01-30";
    QTest::newRow("14 days") << RangeChoice::Last14Days << first << last << total << QString() << QString()
                             << "2025-01-17..2025-01-30";
    QTest::newRow("30 days cross a year") << RangeChoice::Last30Days << first << "2025-01-10" << "2025-01-10"
                                          << QString() << QString() << "2024-12-12..2025-01-10";
    // With no total to end at, the range ends at the last record, so the 7 days shift by one.
    QTest::newRow("without totals: the newest record") << RangeChoice::Last7Days << first << last << QString()
                                                       << QString() << QString() << "2025-01-25..2025-01-31";
    QTest::newRow("all: first to last record") << RangeChoice::All << first << last << total << QString()
                                               << QString() << "2024-11-20..2025-01-31";
    QTest::newRow("custom") << RangeChoice::Custom << first << last << total << "2025-01-01" << "2025-01-05"
                            << "2025-01-01..2025-01-05";
    // Reversed ends are put in order here. The command line parser is stricter and refuses them
    // before a range is resolved.
    QTest::newRow("custom given backwards") << RangeChoice::Custom << first << last << total << "2025-01-05"
                                            << "2025-01-01" << "2025-01-01..2025-01-05";
    QTest::newRow("custom of one day") << RangeChoice::Custom << first << last << total << "2025-01-05"
                                       << "2025-01-05" << "2025-01-05..2025-01-05";
    // One absent end empties the whole range; nothing is filled in from the records.
    QTest::newRow("custom without an end") << RangeChoice::Custom << first << last << total << "2025-01-05"
                                           << QString() << "empty";
    QTest::newRow("no dated records") << RangeChoice::Last14Days << QString() << QString() << QString()
                                      << QString() << QString() << "empty";
}

void InsightFiguresTest::ranges()
{
    QFETCH(RangeChoice, choice);
    QFETCH(QString, firstRecord);
    QFETCH(QString, lastRecord);
    QFETCH(QString, newestTotal);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // The anchors go by position: first record, last record, newest total. All three are dates, so
    // swapping two would still compile.
    const DayRange days = resolveRange(choice, {day(firstRecord), day(lastRecord), day(newestTotal)}, day(from), day(to));
    QTEST(describe(days), "expected");
    // days() has to count both ends, so a range from a day to itself has 1 day, not 0.
    QVERIFY(days.isEmpty() || days.days() == days.first.daysTo(days.last) + 1);
}

void InsightFiguresTest::recordsAfterTheDownloadAreInvalid_data()
{
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("pumpClock"); // 系统时间 as stored; the download is 2025-02-01 10:00
    QTest::addColumn<QString>("range");     // 最近14天
    QTest::addColumn<int>("invalidTotals");

    QTest::newRow("a total dated months after the download")
        << "2025-01-20 23:59 30; 2025-12-31 23:59 40" << QString() << "2025-01-07..2025-01-20" << 1;
    QTest::newRow("later on the download's own day is kept")
        << "2025-01-20 23:59 30; 2025-02-01 23:00 40" << QString() << "2025-01-19..2025-02-01" << 0;
    QTest::newRow("the next day is not")
        << "2025-01-20 23:59 30; 2025-02-02 00:30 40" << QString() << "2025-01-07..2025-01-20" << 1;
    QTest::newRow("a pump clock ahead vouches for its own records")
        << "2025-01-20 23:59 30; 2025-02-02 00:30 40" << "25-02-02 01:00" << "2025-01-20..2025-02-02" << 0;
    QTest::newRow("but not for one after it")
        << "2025-01-20 23:59 30; 2025-02-02 01:30 40" << "25-02-02 01:00" << "2025-01-07..2025-01-20" << 1;
    QTest::newRow("a pump clock that was reset invalidates nothing")
        << "2025-01-20 23:59 30" << "00-01-01 00:05" << "2025-01-07..2025-01-20" << 0;
}

// A record dated after its download cannot be the pump's: it moves no range and counts as an
// invalid date.
void InsightFiguresTest::recordsAfterTheDownloadAreInvalid()
{
    QFETCH(QString, totals);
    QFETCH(QString, pumpClock);
    PumpRecords data = pump(totals, QString());
    QStringList parameters(ParameterColumn::Count, QString());
    parameters[ParameterColumn::BodyCode] = data.bodyCode;
    parameters[ParameterColumn::SystemTime] = pumpClock;
    data.parameters.rows << parameters;
    const InsightFigures figures = insightFigures(data, RangeChoice::Last14Days);
    QTEST(describe(figures.range), "range");
    QTEST(figures.coverage.tables.at(1).invalidDates, "invalidTotals");
}

void InsightFiguresTest::basalBolusSplit_data()
{
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("boluses");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bolus over total is flagged, basal 0")
        << "2025-01-05 23:59 10" << "2025-01-05 07:00 6; 2025-01-05 12:00 6" << "2025-01-05" << "2025-01-05"
        << "01-05 10/12/0 x2! | sums 10/12/0 | basal 0.00% bolus 120.00% | flagged 1, without total 0, uncountable 0";
    // Percentages are of the mean total printed beside them, so a flagged day makes them add up to more.
    QTest::newRow("shares of the total with a flagged day")
        << "2025-01-05 23:59 20; 2025-01-06 23:59 20" << "2025-01-05 07:00 4; 2025-01-06 07:00 25" << "2025-01-05"
        << "2025-01-06"
        << "01-05 20/4/16 x1, 01-06 20/25/0 x1! | sums 40/29/16 | basal 40.00% bolus 72.50% | flagged 1, "
           "without total 0, uncountable 0";
    // 0.1 + 0.2 + 0.3 is 0.6000000000000001 in binary.
    QTest::newRow("boluses that add up to the total in tenths are not over it")
        << "2025-01-05 23:59 0.6" << "2025-01-05 07:00 0.1; 2025-01-05 12:00 0.2; 2025-01-05 18:00 0.3"
        << "2025-01-05" << "2025-01-05"
        << "01-05 0.6/0.6/0 x3 | sums 0.6/0.6/0 | basal 0.00% bolus 100.00% | flagged 0, without total 0, uncountable 0";
    QTest::newRow("no bolus: all basal")
        << "2025-01-05 23:59 20" << QString() << "2025-01-05" << "2025-01-05"
        << "01-05 20/0/20 x0 | sums 20/0/20 | basal 100.00% bolus 0.00% | flagged 0, without total 0, uncountable 0";
    QTest::newRow("two days, the day's latest total counts")
        << "2025-01-05 23:59 40; 2025-01-05 08:00 5.2; 2025-01-06 23:50 30"
        << "2025-01-05 07:00 10; 2025-01-06 19:00 6" << "2025-01-05" << "2025-01-06"
        << "01-05 40/10/30 x1, 01-06 30/6/24 x1 | sums 70/16/54 | basal 77.14% bolus 22.86% | flagged 0, "
           "without total 0, uncountable 0";
    QTest::newRow("range edges: first and last day in, neighbours out")
        << "2025-01-04 23:59 11; 2025-01-05 23:59 12; 2025-01-06 23:59 13; 2025-01-07 23:59 14"
        << "2025-01-04 23:59 1; 2025-01-05 00:00 2; 2025-01-06 23:59 3; 2025-01-07 00:00 4" << "2025-01-05"
        << "2025-01-06"
        << "01-05 12/2/10 x1, 01-06 13/3/10 x1 | sums 25/5/20 | basal 80.00% bolus 20.00% | flagged 0, "
           "without total 0, uncountable 0";
    QTest::newRow("a bolus on a day without total and one not a number")
        << "2025-01-05 23:59 20" << "2025-01-05 07:00 4; 2025-01-05 08:00 x; 2025-01-06 07:00 5" << "2025-01-05"
        << "2025-01-06"
        << "01-05 20/4/16 x1 | sums 20/4/16 | basal 80.00% bolus 20.00% | flagged 0, without total 1, uncountable 1";
    QTest::newRow("invalid dates count nowhere")
        << "1a年01月05日 23:59 20; 2025-01-05 23:59 10" << "2025-01-05 1a时00分 4; 2025-01-05 07:00 2"
        << "2025-01-01" << "2025-01-31"
        << "01-05 10/2/8 x1 | sums 10/2/8 | basal 80.00% bolus 20.00% | flagged 0, without total 0, uncountable 0";
    QTest::newRow("nothing in the range")
        << "2025-01-05 23:59 20" << "2025-01-05 07:00 4" << "2025-02-01" << "2025-02-07"
        << " | sums 0/0/0 | basal none% bolus none% | flagged 0, without total 0, uncountable 0";
}

void InsightFiguresTest::basalBolusSplit()
{
    QFETCH(QString, totals);
    QFETCH(QString, boluses);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The split works on one total per day, so latestDailyTotals() has to reduce the records
    // first. The empty list in the middle is the basal rates, which programmedBasal() tests.
    const BasalBolusSplit split = ::basalBolusSplit(latestDailyTotals(records(totals), downloadYear).days,
                                                    records(boluses), {}, range(first, last), downloadYear);
    QTEST(describe(split), "expected");
    // The mean divides by the days that have a total, not by the length of the range: the row over
    // all of January with one valid day divides by 1, not 31.
    QCOMPARE(number(split.meanTotal()), split.days.isEmpty() ? QStringLiteral("none")
                                                             : number(split.total / double(split.days.size())));
}

void InsightFiguresTest::programmedBasal_data()
{
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<QString>("programmed");
    QTest::addColumn<int>("emptyPeriods");

    // With all 24 periods set the day's sum is 24 × 0.8 = 19.20. Blanking the first and the last
    // leaves 22 × 0.8 = 17.60 and a count of 2.
    QStringList tenths(BasalColumn::periods, QStringLiteral("0.8"));
    QStringList someEmpty = tenths;
    someEmpty[0] = QString();
    someEmpty[23] = QString();
    QTest::newRow("24 rates") << tenths << "19.20" << 0;
    QTest::newRow("empty periods left out and counted") << someEmpty << "17.60" << 2;
    // This row and the next both have no programmed basal; only the count of empty periods, 0
    // against 24, tells an absent row from a blank one.
    QTest::newRow("no basal row") << QStringList() << "none" << 0;
    QTest::newRow("no rate at all") << QStringList(BasalColumn::periods, QString()) << "none" << 24;
}

void InsightFiguresTest::programmedBasal()
{
    QFETCH(QStringList, rates);
    // Totals and boluses are left empty, so the programmed basal has to come from the rates alone.
    const BasalBolusSplit split = ::basalBolusSplit({}, {}, rates, range("2025-01-01", "2025-01-31"), downloadYear);
    QTEST(number(split.programmedBasal), "programmed");
    QTEST(split.emptyBasalPeriods, "emptyPeriods");
}

void InsightFiguresTest::dosePerKilogram_data()
{
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("expected");

    QTest::newRow("weight registered") << "50" << "0.80";
    QTest::newRow("with blanks and a decimal") << " 62.5 " << "0.64";
    QTest::newRow("no weight") << QString() << "none";
    QTest::newRow("weight not a number") << "五十" << "none";
    QTest::newRow("weight zero") << "0" << "none";
    QTest::newRow("weight negative") << "-50" << "none";
    // The registration dialog's own bounds, 1 to 300 kg, decide whether a stored weight is used.
    QTest::newRow("half a kilogram is no weight") << "0.5" << "none";
    QTest::newRow("500 kg is no weight") << "500" << "none";
    QTest::newRow("1 kg, the lowest accepted") << "1" << "40.00";
    QTest::newRow("300 kg, the highest accepted") << "300" << "0.13";
    QTest::newRow("a sign or an exponent is not typed in the dialog") << "+5e1" << "none";
}

void InsightFiguresTest::dosePerKilogram()
{
    QFETCH(QString, weight);
    // Two days of 30 and 50 U: a mean of 40 U a day.
    const PumpRecords data =
        pump(QStringLiteral("2025-01-05 23:59 30; 2025-01-06 23:59 50"), QString(), {}, {}, weight);
    QTEST(number(insightFigures(data, RangeChoice::All).dosePerKilogram), "expected");
    QCOMPARE(number(::dosePerKilogram(std::nullopt, weight)), QStringLiteral("none"));
}

void InsightFiguresTest::bolusTimes_data()
{
    QTest::addColumn<QString>("boluses");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("covered"); // first..last of the pump's records, each day recorded
    QTest::addColumn<QString>("hours");   // hour=count of the hours with a bolus
    QTest::addColumn<QString>("windows"); // 早餐, 午餐, 晚餐, 夜间
    QTest::addColumn<int>("daysWithoutBolus");

    const QString day5 = QStringLiteral("2025-01-05");
    QTest::newRow("window edges")
        << "2025-01-05 04:59 1; 2025-01-05 05:00 1; 2025-01-05 09:59 1; 2025-01-05 10:00 1; 2025-01-05 14:59 1; "
           "2025-01-05 15:00 1; 2025-01-05 20:59 1; 2025-01-05 21:00 1; 2025-01-05 00:00 1; 2025-01-05 23:59 1"
        << day5 << day5 << day5 << "0=1 4=1 5=1 9=1 10=1 14=1 15=1 20=1 21=1 23=1" << "2 2 2 4" << 0;
    QTest::newRow("no bolus at all: every covered day counted")
        << QString() << "2025-01-01" << "2025-01-07" << "2025-01-01..2025-01-07" << "" << "0 0 0 0" << 7;
    QTest::newRow("days before the first record are not counted")
        << "2025-01-06 12:00 2" << "2024-12-25" << "2025-01-07" << "2025-01-05..2025-01-07" << "12=1" << "0 1 0 0"
        << 2;
    QTest::newRow("range edges and an invalid date")
        << "2025-01-04 07:00 1; 2025-01-05 07:00 1; 2025-01-05 08:00 1; 2025-01-06 22:00 1; 2025-01-07 07:00 1; "
           "2025-01-06 2a时00分 1"
        << day5 << "2025-01-06" << "2025-01-01..2025-01-31" << "7=1 8=1 22=1" << "2 0 0 1" << 0;
}

void InsightFiguresTest::bolusTimes()
{
    QFETCH(QString, boluses);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, covered);
    const QStringList span = covered.contains(QStringLiteral(".."))
        ? covered.split(QStringLiteral(".."))
        : QStringList{covered, covered};
    QSet<QDate> recorded;
    for (QDate one = day(span.at(0)); one <= day(span.at(1)); one = one.addDays(1))
        recorded.insert(one);
    const BolusTimes times = ::bolusTimes(records(boluses), range(first, last), recorded, downloadYear);
    QStringList hours;
    for (int hour = 0; hour < hoursPerDay; ++hour)
        if (times.perHour.at(hour) > 0)
            hours << QStringLiteral("%1=%2").arg(hour).arg(times.perHour.at(hour));
    QStringList windows;
    for (int count : times.perWindow)
        windows << QString::number(count);
    QTEST(hours.join(QLatin1Char(' ')), "hours");
    QTEST(windows.join(QLatin1Char(' ')), "windows");
    QTEST(times.daysWithoutBolus, "daysWithoutBolus");
    QCOMPARE(times.boluses, int(std::accumulate(times.perWindow.cbegin(), times.perWindow.cend(), 0)));
    QCOMPARE(mealWindowText(MealWindow::Breakfast), QStringLiteral("早餐 05–10"));
    QCOMPARE(mealWindowText(MealWindow::Night), QStringLiteral("夜间 21–05"));
}

void InsightFiguresTest::daysWithoutBolusAreRecordedDays_data()
{
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("boluses");
    QTest::addColumn<QString>("primings");
    QTest::addColumn<int>("daysWithoutBolus");

    QTest::newRow("a day without any record between recorded days is not counted")
        << "2025-01-05 23:59 20; 2025-01-09 23:59 20" << "2025-01-05 07:00 4" << QString() << 1;
    QTest::newRow("a day with only a priming record counts")
        << "2025-01-05 23:59 20" << "2025-01-05 07:00 4" << "2025-01-07 10:00 1" << 1;
    QTest::newRow("every recorded day has a bolus")
        << "2025-01-05 23:59 20; 2025-01-08 23:59 20" << "2025-01-05 07:00 4; 2025-01-08 07:00 4" << QString() << 0;
    QTest::newRow("an invalid date records no day")
        << "2025-01-05 23:59 20; 1a年01月07日 23:59 20" << "2025-01-05 07:00 4" << "2025-01-09 1a时00分 1" << 0;
}

// Only days the pump recorded something on can be days without a bolus.
void InsightFiguresTest::daysWithoutBolusAreRecordedDays()
{
    QFETCH(QString, totals);
    QFETCH(QString, boluses);
    QFETCH(QString, primings);
    const InsightFigures figures = insightFigures(pump(totals, boluses, primings), RangeChoice::All);
    QTEST(figures.bolusTimes.daysWithoutBolus, "daysWithoutBolus");
}

// The note names the days whose boluses exceed their total, so they can be found.
void InsightFiguresTest::flaggedDaysNamed()
{
    const PumpRecords data = pump(QStringLiteral("2025-01-05 23:59 10; 2025-01-06 23:59 20; 2025-01-07 23:59 5"),
                                     QStringLiteral("2025-01-05 07:00 12; 2025-01-06 07:00 2; 2025-01-07 07:00 6"));
    const QStringList notes = InsightText::splitNotes(insightFigures(data, RangeChoice::All).split);
    QCOMPARE(notes.value(0),
             QStringLiteral("⚠ 2 天大剂量之和超过日总量，其基础量无法计算：2025-01-05、2025-01-07"));
}

void InsightFiguresTest::siteChanges_data()
{
    QTest::addColumn<QString>("primings");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");

    const QString jan1 = QStringLiteral("2025-01-01");
    const QString jan31 = QStringLiteral("2025-01-31");
    QTest::newRow("one fill of loading and priming") << "2025-01-05 10:00 120; 2025-01-05 10:04 1.5" << jan1 << jan31
                                                     << "fills 1 |  | mean none longest none flagged 0";
    QTest::newRow("fills 7 days apart are flagged")
        << "2025-01-05 10:00 120; 2025-01-12 10:00 120" << jan1 << jan31
        << "fills 2 | 7.00! | mean 7.00 longest 7.00 flagged 1";
    QTest::newRow("3 days exactly is not over 3")
        << "2025-01-05 10:00 1; 2025-01-08 10:00 1; 2025-01-11 22:00 1" << jan1 << jan31
        << "fills 3 | 3.00 3.50! | mean 3.25 longest 3.50 flagged 1";
    QTest::newRow("6 hours later the same day is the same fill; more is a new one")
        << "2025-01-05 06:00 1; 2025-01-05 12:00 1; 2025-01-05 18:01 1" << jan1 << jan31
        << "fills 2 | 0.50 | mean 0.50 longest 0.50 flagged 0";
    QTest::newRow("the first priming of a day starts a fill")
        << "2025-01-05 23:58 1; 2025-01-06 00:02 1" << jan1 << jan31
        << "fills 2 | 0.00 | mean 0.00 longest 0.00 flagged 0";
    QTest::newRow("stored out of order, an invalid date left out")
        << "2025-01-09 10:00 1; 2025-01-05 10:00 1; 2a年01月07日 10:00 1; 2025-01-07 10:00 1" << jan1 << jan31
        << "fills 3 | 2.00 2.00 | mean 2.00 longest 2.00 flagged 0";
    QTest::newRow("range cuts fills; the first interval starts at the fill before it")
        << "2025-01-01 10:00 1; 2025-01-05 10:00 1; 2025-01-07 10:00 1; 2025-01-20 10:00 1" << "2025-01-05"
        << "2025-01-07" << "fills 2 | 4.00! 2.00 | mean 3.00 longest 4.00 flagged 1";
    QTest::newRow("a long wear ending just inside the range is flagged")
        << "2025-01-30 02:00 1; 2025-02-08 09:12 1; 2025-02-10 09:12 1" << "2025-02-05" << "2025-02-28"
        << "fills 2 | 9.30! 2.00 | mean 5.65 longest 9.30 flagged 1";
    QTest::newRow("no fill before the range: intervals inside it only")
        << "2025-02-06 10:00 1; 2025-02-08 10:00 1" << "2025-02-05" << "2025-02-28"
        << "fills 2 | 2.00 | mean 2.00 longest 2.00 flagged 0";
    QTest::newRow("one fill in the range and one before it")
        << "2025-01-20 10:00 1; 2025-02-06 10:00 1" << "2025-02-05" << "2025-02-28"
        << "fills 1 | 17.00! | mean 17.00 longest 17.00 flagged 1";
    QTest::newRow("a fill after the range is no interval of it")
        << "2025-02-06 10:00 1; 2025-03-06 10:00 1" << "2025-02-05" << "2025-02-28"
        << "fills 1 |  | mean none longest none flagged 0";
    QTest::newRow("no priming") << QString() << jan1 << jan31 << "fills 0 |  | mean none longest none flagged 0";
}

void InsightFiguresTest::siteChanges()
{
    QFETCH(QString, primings);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QTEST(describe(::siteChanges(records(primings), range(first, last), downloadYear)), "expected");
}

// The week turns between Sunday 23:59 and Monday 00:00, so the alarms of 01-19 23:59 and 01-20
// 00:00 fall into different weeks and the first row gives 1,2,3. The alarm with the larger sum is
// listed first, and a week without it holds a 0.
void InsightFiguresTest::alarmsPerWeek_data()
{
    QTest::addColumn<QString>("alarms");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("expected");

    // 2025-01-06 is a Monday.
    QTest::newRow("an alarm rising week by week")
        << "2025-01-06 08:00 输注组件错误; 2025-01-13 08:00 输注组件错误; 2025-01-19 23:59 输注组件错误; "
           "2025-01-20 00:00 输注组件错误; 2025-01-22 08:00 输注组件错误; 2025-01-26 08:00 输注组件错误; "
           "2025-01-14 09:00 低电量报警"
        << "2025-01-06" << "2025-01-26" << "from 2025-01-06, 3 weeks | 输注组件错误=1,2,3 低电量报警=0,1,0";
    // 2025-01-08 is a Wednesday, but its week is still named by Monday 01-06. The alarm of 01-07
    // belongs to that week and is left out all the same, because it lies before the range.
    QTest::newRow("range mid-week: weeks from its Monday, days outside left out")
        << "2025-01-07 08:00 低电量报警; 2025-01-08 08:00 低电量报警; 2025-01-15 08:00 低电量报警; "
           "2025-01-16 08:00 低电量报警"
        << "2025-01-08" << "2025-01-15" << "from 2025-01-06, 2 weeks | 低电量报警=1,1";
    // An empty name sorts before the others. 系统错误 counts 1 and not 2, since its second record has
    // a garbled year.
    QTest::newRow("equal counts by name, an unnamed alarm kept")
        << "2025-01-06 08:00 系统错误; 2025-01-06 09:00 ; 2025-01-06 10:00 低药量报警; 1a年01月06日 08:00 系统错误"
        << "2025-01-06" << "2025-01-12" << "from 2025-01-06, 1 weeks | =1 低药量报警=1 系统错误=1";
    // The weeks come from the range, not from the alarms, so they are there even when no series
    // is.
    QTest::newRow("weeks without alarms") << QString() << "2025-01-06" << "2025-01-19" << "from 2025-01-06, 2 weeks | ";
    QTest::newRow("empty range") << "2025-01-06 08:00 系统错误" << QString() << QString() << "from none, 0 weeks | ";
}

void InsightFiguresTest::alarmsPerWeek()
{
    QFETCH(QString, alarms);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QTEST(describe(alarmWeeks(records(alarms), range(first, last), downloadYear)), "expected");
}

void InsightFiguresTest::coverage_data()
{
    QTest::addColumn<QString>("boluses");
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("bolusCoverage");
    QTest::addColumn<QString>("totalCoverage");
    QTest::addColumn<QString>("span");

    // The record count includes unreadable dates: 5 less 2 invalid leaves 3, on 2 different days.
    // The span joins the tables, starting with the totals on 01-04 and ending with the boluses on
    // 01-09.
    QTest::newRow("invalid dates counted, not dated")
        << "2025-01-05 07:00 1; 2025-01-05 12:00 1; 2025-01-09 07:00 1; 1a年01月06日 07:00 1; 2025-01-06 25时00分 1"
        << "2025-01-04 23:59 20; 2025-01-08 23:59 20"
        << "5 records, 2025-01-05..2025-01-09, 2 days, 2 invalid" << "2 records, 2025-01-04..2025-01-08, 2 days, 0 invalid"
        << "2025-01-04..2025-01-09";
    // The 2099 record is treated like an unreadable date, so it cannot stretch the coverage or the
    // span by decades.
    QTest::newRow("a date after the download year is garbled")
        << "2025-01-05 07:00 1; 2099-01-05 07:00 1" << QString()
        << "2 records, 2025-01-05..2025-01-05, 1 days, 1 invalid" << "0 records, none..none, 0 days, 0 invalid"
        << "2025-01-05..2025-01-05";
    QTest::newRow("nothing dated") << "1a年01月06日 07:00 1" << QString()
                                   << "1 records, none..none, 0 days, 1 invalid"
                                   << "0 records, none..none, 0 days, 0 invalid" << "empty";
}

void InsightFiguresTest::coverage()
{
    QFETCH(QString, boluses);
    QFETCH(QString, totals);
    PumpRecords data = pump(totals, boluses);
    data.bolusRecords.name = QStringLiteral("餐前大剂量输注记录");
    const DataCoverage coverage = dataCoverage(data);
    QCOMPARE(coverage.tables.size(), 4);
    QCOMPARE(coverage.tables.at(0).table, data.bolusRecords.name);
    QTEST(describe(coverage.tables.at(0)), "bolusCoverage");
    QTEST(describe(coverage.tables.at(1)), "totalCoverage");
    QTEST(describe(coverage.span), "span");
}

// Runs on QCoreApplication, without a GUI. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this .cpp; without it the program does not link.
QTEST_GUILESS_MAIN(InsightFiguresTest)
#include "tst_insightfigures.moc"
