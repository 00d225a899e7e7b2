#include "portlist.h"

#include <QtTest>

class PortListTest : public QObject
{
    Q_OBJECT
private slots:
    void standardNamesInOrder();
    void extraLocations_data();
    void extraLocations();
    void labels_data();
    void labels();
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
#ifndef Q_OS_WIN
    // On Linux "COMn" opens /dev/ttyS(n-1).
    QTest::newRow("ports named COM1 to COM16 left out")
        << QStringList{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS15", "/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0"};
#endif
    QTest::newRow("beyond COM16 offered") << QStringList{"/dev/ttyS16", "/dev/ttyS31"}
                                          << QStringList{"/dev/ttyS16", "/dev/ttyS31"};
    QTest::newRow("duplicates and empty names dropped")
        << QStringList{"/dev/ttyUSB0", "", "/dev/ttyUSB0"} << QStringList{"/dev/ttyUSB0"};
#ifdef Q_OS_WIN
    // Windows names its devices \\.\COMn: those of COM1 to COM16 are the standard names.
    QTest::newRow("Windows device names of the standard ports left out")
        << QStringList{"\\\\.\\COM1", "\\\\.\\COM16", "\\\\.\\COM17", "COM17"} << QStringList{"COM17"};
#else
    QTest::newRow("Windows device names given as port names")
        << QStringList{"\\\\.\\COM17", "\\\\.\\COM20"} << QStringList{"COM17", "COM20"};
#endif
}

void PortListTest::extraLocations()
{
    QFETCH(QStringList, system);
    QFETCH(QStringList, extra);
    QCOMPARE(extraPortLocations(system), extra);
}

void PortListTest::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label");

    QTest::newRow("no description") << "COM3" << "" << "COM3";
    QTest::newRow("blank description") << "COM3" << "  " << "COM3";
    QTest::newRow("with description") << "COM3" << "USB-SERIAL CH340" << "COM3（USB-SERIAL CH340）";
    QTest::newRow("a device path") << "/dev/ttyUSB0" << "FT232R USB UART" << "/dev/ttyUSB0（FT232R USB UART）";
}

// A label shows the description, and the download opens the port it names, never the label.
void PortListTest::labels()
{
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, label);
    QCOMPARE(portLabel(name, description), label);
    QCOMPARE(portFromLabel(label), name);
    QCOMPARE(portFromLabel(QStringLiteral("  %1 ").arg(label)), name);
}

// Only strings are handled here, so no GUI application is needed.
QTEST_GUILESS_MAIN(PortListTest)
#include "tst_portlist.moc"
