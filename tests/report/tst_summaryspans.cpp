#include "insightfigures.h"
#include "insightpump.h"
#include "pumpsummary.h"

#include <QtTest>

// The report's first page and the 概览 tab name the same spans of days.
class SummarySpansTest : public QObject
{
    Q_OBJECT
private slots:
    void lastFourteenDaysAreTheOverviews();
};

// The overview's "最近14天" and the report's first page name the same days, even when a later
// bolus than the newest total exists and the newest date's total is stored twice.
void SummarySpansTest::lastFourteenDaysAreTheOverviews()
{
    const PumpRecords data = pump(QStringLiteral("2025-01-02 23:59 30; 2025-01-20 23:59 40; 2025-01-20 08:00 5"),
                                  QStringLiteral("2025-01-21 07:00 4"));
    const PumpSummary summary = summarize(data);
    const InsightFigures figures = insightFigures(data, RangeChoice::Last14Days);
    QVERIFY(summary.lastLongSpan);
    QCOMPARE(figures.range.first, summary.lastLongSpan->first);
    QCOMPARE(figures.range.last, summary.lastLongSpan->last);
    QCOMPARE(figures.split.total, 40.0);
    QCOMPARE(figures.split.bolusesWithoutTotal, 0); // the bolus of the 21st lies after the range
}

QTEST_APPLESS_MAIN(SummarySpansTest)
#include "tst_summaryspans.moc"
