#include "insighttexts.h"

#include <QtTest>

// A weekly column names the days it counts: the week's days inside the range, a cut week marked.
class WeekHeadingTest : public QObject
{
    Q_OBJECT
private slots:
    void heading_data();
    void heading();
};

void WeekHeadingTest::heading_data()
{
    QTest::addColumn<QDate>("monday");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<QStringList>("expected");
    const QDate monday(2024, 12, 30);
    QTest::newRow("a whole week across the new year")
        << monday << QDate(2024, 12, 1) << QDate(2025, 2, 1) << false << QStringList{"12-30", "至01-05"};
    QTest::newRow("with the year") << monday << QDate(2024, 12, 1) << QDate(2025, 2, 1) << true
                                   << QStringList{"2024-12-30", "至2025-01-05"};
    QTest::newRow("the range begins on Wednesday")
        << monday << QDate(2025, 1, 1) << QDate(2025, 2, 1) << false << QStringList{"01-01", "至01-05", "仅5天"};
    QTest::newRow("the range ends on Tuesday")
        << monday << QDate(2024, 12, 1) << QDate(2024, 12, 31) << false << QStringList{"12-30", "至12-31", "仅2天"};
    QTest::newRow("one day of it") << monday << QDate(2025, 1, 5) << QDate(2025, 1, 20) << false
                                   << QStringList{"01-05", "仅1天"};
    QTest::newRow("a week outside the range") << monday << QDate(2025, 2, 1) << QDate(2025, 2, 20) << false
                                              << QStringList{};
}

void WeekHeadingTest::heading()
{
    QFETCH(QDate, monday);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(bool, withYear);
    QTEST(InsightText::weekHeading(monday, DayRange{first, last}, withYear), "expected");
}

QTEST_GUILESS_MAIN(WeekHeadingTest)
#include "tst_weekheading.moc"
