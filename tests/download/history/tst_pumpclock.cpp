/*
 * Feeds pumpClockWarning pairs of a pump's clock text and a computer time and compares the warning
 * it returns. Each row of warning_data becomes one run of warning. The rows fix three outcomes: an
 * empty string while the clocks differ by five minutes or less, the off text with direction and
 * difference beyond that, and the invalid text for input that is not a real date and time.
 */
#include "pumpclock.h"

#include <QtTest>

namespace {
const QString off = QStringLiteral("泵时钟比电脑时钟%1，请校准泵的时间");
const QString invalid = QStringLiteral("泵的系统时间（%1）不是有效的日期和时间，请校准泵的时间");
} // namespace

class PumpClockTest : public QObject
{
    Q_OBJECT
private slots:
    void warning_data();
    void warning();
};

void PumpClockTest::warning_data()
{
    QTest::addColumn<QString>("systemTime");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("expected");

    // The 40 seconds matter: 10:09 is 5 min 20 s ahead of this, yet its row expects 6 minutes, so
    // the comparison works in whole minutes.
    const QDateTime morning(QDate(2026, 12, 16), QTime(10, 3, 40));
    QTest::newRow("3 minutes behind") << "26-12-16 10:00" << morning << QString();
    QTest::newRow("5 minutes ahead, seconds ignored") << "26-12-16 10:08" << morning << QString();
    QTest::newRow("6 minutes ahead") << "26-12-16 10:09" << morning << off.arg("快 6 分钟");
    QTest::newRow("2 hours behind") << "26-12-16 08:03" << morning << off.arg("慢 2 小时");
    // Units that are zero are left out: exactly 24 hours reads as 1 day, with no hours or minutes.
    QTest::newRow("a day ahead") << "26-12-17 10:03" << morning << off.arg("快 1 天");
    QTest::newRow("6 days 4 hours behind") << "26-12-10 06:03" << morning << off.arg("慢 6 天 4 小时");
    QTest::newRow("1 day 1 hour 7 minutes ahead") << "26-12-17 11:10" << morning << off.arg("快 1 天 1 小时 7 分钟");
    QTest::newRow("across the new year")
        << "26-12-31 23:58" << QDateTime(QDate(2027, 1, 1), QTime(0, 1)) << QString();
    // Read as 19yy or 21yy these would be a century off.
    QTest::newRow("year 00 is 2000") << "00-01-01 00:02" << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << QString();
    QTest::newRow("year 99 is 2099") << "99-12-31 23:59" << QDateTime(QDate(2099, 12, 31), QTime(23, 57)) << QString();
    QTest::newRow("a 29 February") << "28-02-29 12:00" << QDateTime(QDate(2028, 2, 29), QTime(12, 0)) << QString();
    // The warning quotes the bad text back unchanged, even when it is empty. 27-02-29 fails where
    // 28-02-29 passes, as 2027 is not a leap year.
    for (const char *bad : {"26-12-1a 10:00", "26-13-01 10:00", "26-00-10 10:00", "26-02-30 10:00", "27-02-29 10:00",
                            "26-12-16 24:00", "26-12-16 10:60", "ff-ff-ff ff:ff", "", "26-12-16"})
        QTest::newRow(qPrintable(QStringLiteral("invalid \"%1\"").arg(QLatin1String(bad))))
            << QString::fromLatin1(bad) << morning << invalid.arg(QLatin1String(bad));
}

void PumpClockTest::warning()
{
    QFETCH(QString, systemTime);
    QFETCH(QDateTime, now);
    QFETCH(QString, expected);
    QCOMPARE(pumpClockWarning(systemTime, now), expected);
}

QTEST_GUILESS_MAIN(PumpClockTest)
#include "tst_pumpclock.moc"
