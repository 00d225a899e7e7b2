/*
 * Puts argument lists through runsWithoutWindow and compares its answer with a table. A complete
 * --database option by itself keeps the window; the program's other options in the table, and
 * incomplete or unknown ones, do without it unless a platform is named.
 */
#include "commandline.h"

#include <QtTest>

// Which command lines run without a window (and so on the offscreen platform when none was chosen).
class WindowChoiceTest : public QObject
{
    Q_OBJECT
private slots:
    void windowOnlyWithoutProgramOptions_data();
    void windowOnlyWithoutProgramOptions();
};

void WindowChoiceTest::windowOnlyWithoutProgramOptions_data()
{
    // The lists begin with the first argument, not with the program's name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("windowless");
    QTest::newRow("no options") << QStringList{} << false;
    QTest::newRow("another file") << QStringList{"--database", "sqlite:/tmp/x/db.mdb"} << false;
    QTest::newRow("the clinic server") << QStringList{"--database", "postgresql://pump_rw@server/pumps"} << false;
    QTest::newRow("address after =") << QStringList{"--database=sqlite:/tmp/x/db.mdb"} << false;
    // Qt's own option and its value must be passed over and not taken for a program option.
    QTest::newRow("database with a Qt option") << QStringList{"-style", "fusion", "--database", "db2.mdb"} << false;
    // Without a value the option is incomplete, so unlike the rows above it opens no window.
    QTest::newRow("database without its address") << QStringList{"--database"} << true;
    QTest::newRow("report") << QStringList{"--report", "30000000001", "--pdf", "a.pdf"} << true;
    QTest::newRow("report on another database")
        << QStringList{"--database", "sqlite:/tmp/x/db.mdb", "--report", "30000000001", "--csv", "out"} << true;
    QTest::newRow("database after the report")
        << QStringList{"--report", "30000000001", "--csv", "out", "--database=db2.mdb"} << true;
    QTest::newRow("replay") << QStringList{"--replay", "capture.bin", "--database", "db2.mdb"} << true;
    QTest::newRow("copy") << QStringList{"--copy-to", "postgresql://pump_rw@server/pumps"} << true;
    QTest::newRow("help") << QStringList{"--help"} << true;
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("-v") << QStringList{"-v"} << true;
    QTest::newRow("-?") << QStringList{"-?"} << true;
    // A misspelt name is not treated as --database, even though a value follows it.
    QTest::newRow("mistyped option") << QStringList{"--databse", "db2.mdb"} << true;
    // The same kind of report gives true above. Here the platform was chosen by the user, so false
    // means that the choice stands, not that a window will open.
    QTest::newRow("platform chosen") << QStringList{"-platform", "xcb", "--report", "30000000001"} << false;
}

void WindowChoiceTest::windowOnlyWithoutProgramOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, windowless);
    QCOMPARE(runsWithoutWindow(arguments), windowless);
}

QTEST_GUILESS_MAIN(WindowChoiceTest)
#include "tst_windowchoice.moc"
