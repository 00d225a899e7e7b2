#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Started from a service or as root, without XDG_RUNTIME_DIR: stderr holds only what the user can
// act on, never the toolkit's notes about its own folders.
class QuietStartTest : public QObject
{
    Q_OBJECT
private slots:
    void stderrHoldsOnlyTheReason_data();
    void stderrHoldsOnlyTheReason();
};

void QuietStartTest::stderrHoldsOnlyTheReason_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("errors");
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QString();
    QTest::newRow("report without a database")
        << QStringList{QStringLiteral("--report"), QStringLiteral("31415933919"), QStringLiteral("--pdf"),
                       QStringLiteral("out.pdf")}
        << 3 << QStringLiteral("找不到数据库文件");
}

void QuietStartTest::stderrHoldsOnlyTheReason()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, errors);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    // The folder the toolkit would fall back on is made under the temporary folder.
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder.path());
    process.start(QStringLiteral(PUMPDOWNLOAD_PATH), arguments);
    QVERIFY(process.waitForFinished(60000));
    const QString printed = QString::fromUtf8(process.readAllStandardError()).trimmed();
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY2(errors.isEmpty() ? printed.isEmpty() : printed.startsWith(errors), qPrintable(printed));
}

QTEST_GUILESS_MAIN(QuietStartTest)
#include "tst_quietstart.moc"
