#include "chartaxis.h"

#include <QtTest>

// The axes the report's daily totals and the 概览 tab's bars share.
class ChartAxisTest : public QObject
{
    Q_OBJECT
private slots:
    void scaleTop_data();
    void scaleTop();
    void dateLabel_data();
    void dateLabel();
};

void ChartAxisTest::scaleTop_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<double>("top");
    QTest::newRow("nothing recorded") << 0.0 << 1.0;
    QTest::newRow("exactly a round top") << 20.0 << 20.0;
    QTest::newRow("just above one") << 20.5 << 25.0;
    QTest::newRow("between 60 and 80") << 61.0 << 80.0;
    QTest::newRow("next power of ten") << 81.0 << 100.0;
    QTest::newRow("hundreds") << 149.0 << 150.0;
}

void ChartAxisTest::scaleTop()
{
    QFETCH(double, highest);
    QTEST(ChartAxis::scaleTop(highest), "top");
}

void ChartAxisTest::dateLabel_data()
{
    QTest::addColumn<bool>("withYear");
    QTest::addColumn<QString>("label");
    QTest::newRow("days of one year") << false << "01-05";
    QTest::newRow("days across a year") << true << "2025-01-05";
}

void ChartAxisTest::dateLabel()
{
    QFETCH(bool, withYear);
    QTEST(ChartAxis::dateLabel(QDate(2025, 1, 5), withYear), "label");
}

QTEST_APPLESS_MAIN(ChartAxisTest)
#include "tst_chartaxis.moc"
