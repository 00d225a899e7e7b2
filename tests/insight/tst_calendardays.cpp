#include "calendardays.h"
#include "calendartexts.h"
#include "insightfigures.h"
#include "insightpump.h"

#include <QtTest>

// Lets a CalendarDay travel through a test table's column; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(CalendarDay)

namespace {

// Text that is not an ISO date gives an invalid QDate, so a typo in a row shows up as an empty or
// wrong range.
QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// A week as its seven days: "." outside the range, "MM-dd" for a day without records, else
// "MM-dd t<total> b<boluses> a<alarms>" with "S" for a site change and "!" for each flag.
QString describe(const QList<CalendarWeek> &weeks)
{
    QStringList shown;
    for (const CalendarWeek &week : weeks) {
        QStringList days;
        for (const CalendarDay &one : week.days) {
            if (!one.inRange) {
                days << QStringLiteral(".");
                continue;
            }
            QString text = one.date.toString(QStringLiteral("MM-dd"));
            // A day without records shows its date alone, so counts or flags wrongly set on it
            // would not appear here.
            if (one.hasRecords) {
                text += QStringLiteral(" t%1 b%2 a%3")
                            .arg(one.total ? QString::number(*one.total) : QStringLiteral("-"))
                            .arg(one.boluses)
                            .arg(one.alarms);
                text += one.siteChange ? QStringLiteral(" S") : QString();
                // Both flags print the same "!", so a single one does not tell which is set; the
                // row's records have to make that clear.
                text += one.bolusOverTotal ? QStringLiteral("!") : QString();
                text += one.longSiteInterval ? QStringLiteral("!") : QString();
            }
            days << text;
        }
        shown << days.join(QStringLiteral(", "));
    }
    return shown.join(QStringLiteral(" | "));
}

} // namespace

class CalendarDaysTest : public QObject {
    Q_OBJECT

private slots:
    void days_data();
    void days();
    void pages_data();
    void pages();
    void figureLines_data();
    void figureLines();
};

void CalendarDaysTest::days_data()
{
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("boluses");
    QTest::addColumn<QString>("primings");
    QTest::addColumn<QString>("alarms");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("expected");

    // 2025-01-01 is a Wednesday.
    QTest::newRow("a week cut by the range is filled up Monday to Sunday, days without records empty")
        << "2025-01-02 23:59 30" << "" << "" << "" << day("2025-01-01") << day("2025-01-05")
        << "., ., 01-01, 01-02 t30 b0 a0, 01-03, 01-04, 01-05";
    // The 23:59 total of 10 replaces the 50 from noon. The boluses add up to 6 + 6 = 12, which is
    // over 10 but would not be over 50.
    QTest::newRow("the day's latest total; boluses counted and flagged over the total")
        << "2025-01-06 12:00 50; 2025-01-06 23:59 10" << "2025-01-06 08:00 6; 2025-01-06 12:00 6"
        << "" << "" << day("2025-01-06") << day("2025-01-06")
        << "01-06 t10 b2 a0!, ., ., ., ., ., .";
    // The bolus with the value "x" is counted too, hence b2. Without a total there is nothing to
    // exceed, so no flag appears.
    QTest::newRow("boluses and alarms without a total: no total, still counted")
        << "" << "2025-01-07 08:00 4; 2025-01-07 12:00 x" << "" << "2025-01-08 03:00 低电量报警; 2025-01-08 04:00 堵塞报警"
        << day("2025-01-06") << day("2025-01-08")
        << "01-06, 01-07 t- b2 a0, 01-08 t- b0 a2, ., ., ., .";
    // The priming at 09:00 comes an hour after the fill and starts no new interval. From the 6th
    // to the 13th is 7 days, so only the second fill gets the flag.
    QTest::newRow("fills 7 days apart: both marked, the second flagged; a priming the same morning is the same fill")
        << "" << "" << "2025-01-06 08:00 5; 2025-01-06 09:00 2; 2025-01-13 08:00 5" << ""
        << day("2025-01-06") << day("2025-01-13")
        << "01-06 t- b0 a0 S, 01-07, 01-08, 01-09, 01-10, 01-11, 01-12 | 01-13 t- b0 a0 S!, ., ., ., ., ., .";
    QTest::newRow("fills 2 days apart are not flagged")
        << "" << "" << "2025-01-06 08:00 5; 2025-01-08 08:00 5" << "" << day("2025-01-06") << day("2025-01-08")
        << "01-06 t- b0 a0 S, 01-07, 01-08 t- b0 a0 S, ., ., ., .";
    // "1a年01月06日" and month 13 are no ISO dates, so records() passes them on unchanged and the
    // calendar has to drop them. The bolus of the 7th is a valid record one day past the range.
    QTest::newRow("records outside the range and invalid dates leave the days empty")
        << "2025-01-05 23:59 30; 1a年01月06日 23:59 20" << "2025-01-07 08:00 4; 25年13月06日 08:00 3"
        << "" << "" << day("2025-01-06") << day("2025-01-06") << "01-06, ., ., ., ., ., .";
    // 2024-12-29 is a Sunday, so its week has six places outside the range before it, and the next
    // week starts on the 30th.
    QTest::newRow("across a month and a year, Sunday last")
        << "2024-12-31 23:59 30" << "" << "" << "" << day("2024-12-29") << day("2025-01-01")
        << "., ., ., ., ., ., 12-29 | 12-30, 12-31 t30 b0 a0, 01-01, ., ., ., .";
    QTest::newRow("no range, no weeks") << "2025-01-05 23:59 30" << "" << "" << "" << QDate() << QDate() << "";
}

void CalendarDaysTest::days()
{
    QFETCH(QString, totals);
    QFETCH(QString, boluses);
    QFETCH(QString, primings);
    QFETCH(QString, alarms);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const PumpRecords data = pump(totals, boluses, primings, alarms);
    const InsightFigures figures = insightFigures(data, RangeChoice::Custom, first, last);
    const QList<CalendarWeek> weeks = calendarWeeks(data, figures);
    for (const CalendarWeek &week : weeks) {
        QCOMPARE(week.days.size(), daysPerCalendarWeek);
        QCOMPARE(week.days.first().date.dayOfWeek(), int(Qt::Monday));
    }
    QTEST(describe(weeks), "expected");
}

void CalendarDaysTest::pages_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<int>>("weeksPerPage");
    QTest::addColumn<QString>("firstMondays");

    // The 5th is a Sunday and pulls in the week from 2024-12-30, so 14 days touch three weeks.
    QTest::newRow("14 days on one page") << day("2025-01-05") << day("2025-01-18") << QList<int>{3} << "2024-12-30";
    QTest::newRow("five full weeks still one page") << day("2025-01-06") << day("2025-02-09") << QList<int>{5}
                                                     << "2025-01-06";
    // 2025-02-10 is a Monday, one day more than the row above, and that day alone opens a sixth
    // week.
    QTest::newRow("a sixth week starts a page") << day("2025-01-06") << day("2025-02-10") << QList<int>{5, 1}
                                                << "2025-01-06 2025-02-10";
    // March 1st is a Saturday and the 31st a Monday, so 31 days touch six weeks.
    QTest::newRow("a month across six weeks") << day("2025-03-01") << day("2025-03-31") << QList<int>{5, 1}
                                              << "2025-02-24 2025-03-31";
    QTest::newRow("no range, no page") << QDate() << QDate() << QList<int>{} << "";
}

void CalendarDaysTest::pages()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<int>, weeksPerPage);
    const PumpRecords data = pump(QStringLiteral("2025-01-05 23:59 30"), {});
    const auto pages = calendarPages(calendarWeeks(data, insightFigures(data, RangeChoice::Custom, first, last)));
    QList<int> sizes;
    QStringList mondays;
    for (const QList<CalendarWeek> &page : pages) {
        sizes << int(page.size());
        mondays << page.first().days.first().date.toString(Qt::ISODate);
    }
    QCOMPARE(sizes, weeksPerPage);
    QTEST(mondays.join(u' '), "firstMondays");
}

void CalendarDaysTest::figureLines_data()
{
    QTest::addColumn<CalendarDay>("calendarDay");
    QTest::addColumn<QStringList>("lines");

    const QDate date = day("2025-01-05");
    // The values go by position, so they have to follow the order of CalendarDay's fields.
    CalendarDay usual{date, true, true, 32.25, 4, false, 1, false, false};
    CalendarDay flagged{date, true, true, 10, 3, true, 0, true, true};
    CalendarDay alarmsOnly{date, true, true, std::nullopt, 0, false, 2, false, false};
    // 32.25 is exact in binary, so "32.3" also pins down that a half is rounded up.
    QTest::newRow("every figure with its unit")
        << usual << QStringList{"总量 32.3 U", "大剂量 4 次", "报警 1 次"};
    QTest::newRow("site change and both flags")
        << flagged << QStringList{"总量 10.0 U", "大剂量 3 次", "报警 0 次", "● 换管", "⚠ 大剂量超过总量", "⚠ 换管间隔超过 3 天"};
    QTest::newRow("no total is a dash, not 0") << alarmsOnly << QStringList{"总量 —", "大剂量 0 次", "报警 2 次"};
    // Copies of a day full of figures with one switch turned off, so an empty result can come only
    // from that switch.
    CalendarDay withoutRecords = usual;
    withoutRecords.hasRecords = false;
    CalendarDay outside = usual;
    outside.inRange = false;
    QTest::newRow("a day without records is empty") << withoutRecords << QStringList{};
    QTest::newRow("a day outside the range is empty") << outside << QStringList{};
}

void CalendarDaysTest::figureLines()
{
    QFETCH(CalendarDay, calendarDay);
    QTEST(CalendarText::figureLines(calendarDay), "lines");
}

// The class sits in a .cpp file, so moc's output for it is included below, after the declaration
// it needs.
QTEST_MAIN(CalendarDaysTest)
#include "tst_calendardays.moc"
