/*
 * Checks pumpListChange, which compares the pumps a list shows with the pumps now stored and
 * answers which to take out and which to add; each data row gives both lists, the pump to keep and
 * the two expected answers, compared with their order.
 */
#include "pumplistchange.h"

#include <QtTest>

class PumpListChangeTest : public QObject
{
    Q_OBJECT
private slots:
    void change_data();
    void change();
};

void PumpListChangeTest::change_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("stored"); // row order, oldest first
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("added");
    const QStringList abc{"a", "b", "c"};
    QTest::newRow("same") << abc << abc << "b" << QStringList() << QStringList();
    // A different order alone is no change, so nothing is removed and added again.
    QTest::newRow("listed in another order than stored") << QStringList{"c", "a", "b"} << abc << "" << QStringList()
                                                         << QStringList();
    QTest::newRow("two new, oldest first") << abc << QStringList{"a", "b", "c", "d", "e"} << "a" << QStringList()
                                           << QStringList{"d", "e"};
    QTest::newRow("one gone") << abc << QStringList{"a", "c"} << "a" << QStringList{"b"} << QStringList();
    QTest::newRow("gone and new at once") << abc << QStringList{"c", "d"} << "" << QStringList{"a", "b"}
                                          << QStringList{"d"};
    // The lists are those of "one gone", where b is removed. Here b is the pump to keep, so it
    // stays listed although the store no longer has it.
    QTest::newRow("shown pump gone stays") << abc << QStringList{"a", "c"} << "b" << QStringList() << QStringList();
    QTest::newRow("everything gone") << abc << QStringList() << "" << abc << QStringList();
    QTest::newRow("empty list fills") << QStringList() << abc << "" << QStringList() << abc;
    // A pump stored twice (two parameter rows) is listed once more only when it is not listed yet.
    QTest::newRow("stored twice, new") << QStringList{"a"} << QStringList{"a", "b", "b"} << "" << QStringList()
                                       << QStringList{"b"};
    // Two entries for b give one removal, so the answer names pumps, not positions in the list.
    QTest::newRow("listed twice, gone") << QStringList{"a", "b", "b"} << QStringList{"a"} << "" << QStringList{"b"}
                                        << QStringList();
}

void PumpListChangeTest::change()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, stored);
    QFETCH(QString, kept);
    QFETCH(QStringList, removed);
    QFETCH(QStringList, added);
    const PumpListChange change = pumpListChange(listed, stored, kept);
    QCOMPARE(change.removed, removed);
    QCOMPARE(change.added, added);
}

// The function under test works on plain lists, so no application object is created.
QTEST_APPLESS_MAIN(PumpListChangeTest)
#include "tst_pumplistchange.moc"
