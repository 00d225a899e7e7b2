#include "pumpcolumns.h"
#include "recordorder.h"

#include <QtTest>

// A pump's records in the order of their moments, whatever order the downloads stored them in.
class RecordOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void recordsInTimeOrder_data();
    void recordsInTimeOrder();
};

void RecordOrderTest::recordsInTimeOrder_data()
{
    QTest::addColumn<QList<QStringList>>("stored"); // {序号, date, time} in stored order
    QTest::addColumn<QString>("listed");            // 序号 in listed order
    // Two downloads kept side by side, each numbered from 1: stored by 序号 they interleave.
    QTest::newRow("a merged pair of downloads")
        << QList<QStringList>{{"1", "24年10月30日", "08时00分"}, {"1", "24年11月04日", "09时00分"},
                              {"2", "24年10月30日", "20时00分"}, {"2", "24年11月05日", "07时00分"},
                              {"3", "24年11月01日", "10时00分"}}
        << "1 2 3 1 2";
    QTest::newRow("invalid dates last, equal times in stored order")
        << QList<QStringList>{{"1", "1a年10月30日", "08时00分"}, {"2", "24年10月30日", "08时00分"},
                              {"3", "24年10月29日", "2f时00分"}, {"4", "24年10月30日", "08时00分"},
                              {"5", "99年01月01日", "08时00分"}}
        << "2 4 1 3 5";
    QTest::newRow("two-digit years are 20yy") << QList<QStringList>{{"1", "24年01月01日", "00时00分"},
                                                                    {"2", "09年12月31日", "23时59分"}}
                                              << "2 1";
}

void RecordOrderTest::recordsInTimeOrder()
{
    QFETCH(QList<QStringList>, stored);
    QList<QStringList> rows;
    for (const QStringList &record : stored)
        rows << QStringList{"1", record.at(0), record.at(1), record.at(2), "1.0"};
    sortRecordsByTime(rows, 2025);
    QStringList listed;
    for (const QStringList &row : rows)
        listed << row.at(RecordColumn::Number);
    QTEST(listed.join(' '), "listed");
}

QTEST_APPLESS_MAIN(RecordOrderTest)
#include "tst_recordorder.moc"
