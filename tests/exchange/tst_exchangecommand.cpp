// pumpdownload --report with --fhir, --nightscout or --tidepool, as a clinic's batch job runs it.
#include "exchangepumps.h"
#include "pumpdatabase.h"
#include "reportrun.h"
#include "teststore.h"

#include <QDir>
#include <QFile>
#include <QTest>

class ExchangeCommandTest : public QObject
{
    Q_OBJECT

private slots:
    void exportsFromTheCommandLine_data();
    void exportsFromTheCommandLine();
};

void ExchangeCommandTest::exportsFromTheCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments"); // CODE stands for the history pump's body code
    QTest::addColumn<QStringList>("written");   // files expected afterwards, relative to the store's folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");          // in the output or the error output
    QTest::newRow("FHIR of a range") << QStringList{"--report", "CODE", "--fhir", "b.json", "--since", "2025-03-05", "--until", "2025-03-11"}
                                     << QStringList{"b.json"} << 0 << QStringLiteral("FHIR R4：已导出");
    QTest::newRow("Nightscout into a folder") << QStringList{"--report", "CODE", "--nightscout", "ns"}
                                              << QStringList{"ns/treatments.json", "ns/profile.json"} << 0
                                              << QStringLiteral("日输注总量记录");
    QTest::newRow("Tidepool, default range") << QStringList{"--report", "CODE", "--tidepool", "t.json"} << QStringList{"t.json"}
                                             << 0 << QStringLiteral("总日剂量只含大剂量");
    QTest::newRow("existing file kept") << QStringList{"--report", "CODE", "--tidepool", "old.json"} << QStringList{"old.json"}
                                        << 4 << QStringLiteral("--overwrite");
    QTest::newRow("two outputs") << QStringList{"--report", "CODE", "--fhir", "b.json", "--csv", "ns"} << QStringList{} << 1
                                 << QStringLiteral("用法");
    QTest::newRow("range with the workbook") << QStringList{"--report", "CODE", "--xlsx", "w.xlsx", "--since", "2025-03-05"}
                                             << QStringList{} << 1 << QStringLiteral("用法");
    QTest::newRow("unknown pump") << QStringList{"--report", "00000000000", "--fhir", "b.json"} << QStringList{} << 2
                                  << QStringLiteral("00000000000");
}

void ExchangeCommandTest::exportsFromTheCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, written);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    TestStore store;
    const QString code = ExchangePumps::store().first().bodyCode;
    TestStore::forgetConnection();
    QVERIFY(QDir().mkpath(store.path(QStringLiteral("ns"))));
    {
        QFile old(store.path(QStringLiteral("old.json")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    arguments.replaceInStrings(QStringLiteral("CODE"), code);
    arguments << QStringLiteral("--database") << QStringLiteral("sqlite:") + store.path();
    const ReportRun::Result result = ReportRun::program(arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.out + result.err));
    QVERIFY2((result.out + result.err).contains(said), qPrintable(result.out + result.err));
    for (const QString &file : written)
        QVERIFY2(QFileInfo(store.path(file)).size() > 0, qPrintable(file));
    QFile old(store.path(QStringLiteral("old.json")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    if (exitCode != 0)
        QVERIFY(!QFileInfo::exists(store.path(QStringLiteral("b.json"))));
}

QTEST_GUILESS_MAIN(ExchangeCommandTest)
#include "tst_exchangecommand.moc"
