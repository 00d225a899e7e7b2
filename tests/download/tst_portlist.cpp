/*
 * Checks the two sources of port choices: the fixed names COM1 to COM16, and those device paths of
 * the system that the fixed names do not already cover.
 */
#include "portlist.h"

#include <QtTest>

class PortListTest : public QObject
{
    Q_OBJECT
private slots:
    void standardNamesInOrder();
    void extraLocations_data();
    void extraLocations();
};

void PortListTest::standardNamesInOrder()
{
    const QStringList names = standardPortNames();
    QCOMPARE(names.size(), 16);
    QCOMPARE(names.first(), QStringLiteral("COM1"));
    QCOMPARE(names.at(2), QStringLiteral("COM3"));
    QCOMPARE(names.last(), QStringLiteral("COM16"));
}

void PortListTest::extraLocations_data()
{
    QTest::addColumn<QStringList>("system");
    QTest::addColumn<QStringList>("extra");

    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("USB adapters kept in order")
        << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyACM0"}
        << QStringList{"/dev/ttyUSB1", "/dev/ttyUSB0", "/dev/ttyACM0"};
    // The ttyS numbers start at 0 and the COM numbers at 1: ttyS0 is COM1 and ttyS15 is COM16, so
    // both are left out, while ttyS16 in the next row is the first one offered.
    QTest::newRow("ports named COM1 to COM16 left out")
        << QStringList{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS15", "/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0"};
    QTest::newRow("beyond COM16 offered") << QStringList{"/dev/ttyS16", "/dev/ttyS31"}
                                          << QStringList{"/dev/ttyS16", "/dev/ttyS31"};
    // The first occurrence of a repeated path keeps its place.
    QTest::newRow("duplicates and empty names dropped")
        << QStringList{"/dev/ttyUSB0", "", "/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0"};
}

void PortListTest::extraLocations()
{
    QFETCH(QStringList, system);
    QFETCH(QStringList, extra);
    QCOMPARE(extraPortLocations(system), extra);
}

// Only strings are handled here, so no GUI application is needed.
QTEST_GUILESS_MAIN(PortListTest)
#include "tst_portlist.moc"
