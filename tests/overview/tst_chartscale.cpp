#include "chartscale.h"

#include <QtTest>

class ChartScaleTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeSteps_data();
    void wholeSteps();
};

void ChartScaleTest::wholeSteps_data()
{
    QTest::addColumn<double>("highest");
    QTest::addColumn<QList<double>>("scale");
    QTest::newRow("3 boluses in the busiest hour") << 3.0 << QList<double>{0, 1, 2, 3, 4};
    QTest::newRow("9: steps of 3") << 9.0 << QList<double>{0, 3, 6, 9, 12};
    QTest::newRow("exactly four steps") << 8.0 << QList<double>{0, 2, 4, 6, 8};
    QTest::newRow("1") << 1.0 << QList<double>{0, 1, 2, 3, 4};
    QTest::newRow("no bolus at all") << 0.0 << QList<double>{0, 1, 2, 3, 4};
}

// A count's scale never reads "0.75 次", and its top is not below the highest bar.
void ChartScaleTest::wholeSteps()
{
    QFETCH(double, highest);
    QTEST(chartScale(highest, 4, true), "scale");
    for (double value : chartScale(highest, 4, true))
        QCOMPARE(value, std::floor(value));
}

QTEST_GUILESS_MAIN(ChartScaleTest)
#include "tst_chartscale.moc"
