#include "downloadlogrows.h"
#include "downloadsession.h"
#include "pumpencoder.h"
#include "simstream.h"
#include "pumptables.h"
#include "teststore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Replaces the clock entry and keeps the others. Text that is not a JSON object would be replaced
// by an object with the clock alone. Returns false if the file cannot be opened or nothing was
// written.
bool setClock(const QString &path, const QString &clock)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QJsonObject pump = QJsonDocument::fromJson(file.readAll()).object();
    pump.insert(QStringLiteral("clock"), clock);
    // Truncating also takes the position, left at the end by readAll, back to 0. The new text then
    // starts the file, and nothing of a longer old text remains after it.
    file.resize(0);
    return file.write(QJsonDocument(pump).toJson()) > 0;
}

} // namespace

class PumpSimTest : public QObject
{
    Q_OBJECT
private slots:
    void downloadFromTheSimulator_data();
    void downloadFromTheSimulator();
    void badCommandLines_data();
    void badCommandLines();
};

void PumpSimTest::downloadFromTheSimulator_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("source");    // sample, json or capture
    QTest::addColumn<QString>("fileClock"); // written into the JSON file; empty keeps the sample's
    // However the stream is disturbed, reordered or repeated, the result must be the same as in
    // the plain rows: one success box and 12 records of each kind.
    QTest::newRow("fast, garbled, split")
        << QStringList{"--fast", "--noise", "16", "--corrupt", "parameters", "--repeat", "bolus,alarm", "--split",
                       "--order", "alarm,daily,identity,priming,parameters,bolus"}
        << "sample" << QString();
    QTest::newRow("9600 baud") << QStringList{} << "sample" << QString();
    QTest::newRow("pump from a JSON file") << QStringList{"--fast"} << "json" << QString();
    // Without --clock-now this old clock would bring a 泵时钟 box, which nobody answers.
    QTest::newRow("old clock in the file, sent as now") << QStringList{"--fast", "--clock-now"} << "json"
                                                        << QStringLiteral("12-05-23 14:30");
    QTest::newRow("capture file, split") << QStringList{"--fast", "--split"} << "capture" << QString();
}

void PumpSimTest::downloadFromTheSimulator()
{
    QFETCH(QStringList, options);
    QFETCH(QString, source);
    QFETCH(QString, fileClock);
    TestStore store;
    QTemporaryDir linkDir;
    const QString link = linkDir.filePath(QStringLiteral("pump-line"));
    const QStringList sample{"--records", "12", "--seed", "3"};
    StreamOptions noisy;
    noisy.noiseBytes = 40;
    const QByteArray capture = pumpStream(PumpEncoder::samplePump(12, 3), noisy);
    if (source == "capture") {
        const QString file = linkDir.filePath(QStringLiteral("capture.bin"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(capture) == capture.size());
        out.close();
        options << "--capture" << file;
    } else if (source == "json") {
        const QString file = linkDir.filePath(QStringLiteral("pump.json"));
        QProcess print;
        print.setStandardOutputFile(file);
        print.start(QStringLiteral(PUMPSIM_PATH), QStringList{"--print-sample"} + sample);
        QVERIFY(print.waitForFinished(10000));
        QCOMPARE(print.exitCode(), 0);
        if (!fileClock.isEmpty())
            QVERIFY(setClock(file, fileClock));
        options << "--pump" << file;
    } else {
        options << sample;
    }

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A long linger: the simulator must end because the dialog let go of the line, not by the clock.
    sim.start(QStringLiteral(PUMPSIM_PATH),
              options + QStringList{"--link", link, "--wait", "60", "--linger", "60"});
    QVERIFY(sim.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.canReadLine(), 10000);
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed();
    QVERIFY2(path.startsWith(QStringLiteral("/dev/pts/")), qPrintable(path));
    QCOMPARE(QFileInfo(link).symLinkTarget(), path);

    // The simulator paces its bytes at 9600 baud in real time, so the dialog ticks in real time too.
    DownloadSession session(DownloadSession::Time::Wall);
    QVERIFY(session.run(link, QStringLiteral("孙七"), {}, {QMessageBox::Ok}));
    QVERIFY(session.accepted());
    const QString code = QString::fromLatin1(PumpEncoder::samplePump(12, 3).bodyCode);
    QCOMPARE(session.dialog.bodyCode(), code);
    for (const PumpTables::Table &table : PumpTables::all()) {
        const bool records = table.columns.contains(PumpTables::recordNumberColumn);
        QCOMPARE(store.count(table.name, QStringLiteral("机身码='%1'").arg(code)), records ? 12 : 1);
    }
    if (source == "capture")
        QCOMPARE(downloadLogBytes().value(0), capture);

    if (!fileClock.isEmpty())
        QVERIFY(store.rows(PumpTables::parameters).value(0).value(1) != fileClock);

    QTRY_COMPARE_WITH_TIMEOUT(sim.state(), QProcess::NotRunning, 20000);
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());
}

void PumpSimTest::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Unusable options and files give 1, a device that cannot be used gives 2.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown kind") << QStringList{"--order", "identity,basal"} << 1 << "basal";
    QTest::newRow("negative noise") << QStringList{"--noise", "-3"} << 1 << "--noise";
    QTest::newRow("missing pump file") << QStringList{"--pump", "/no/such/pump.json"} << 1 << "/no/such/pump.json";
    // The error must name the conflicting option, not the file, so x.json need not exist.
    QTest::newRow("records with a pump file") << QStringList{"--pump", "x.json", "--records", "5"} << 1 << "--records";
    QTest::newRow("pump options with a capture") << QStringList{"--capture", "x.bin", "--noise", "3"} << 1 << "--noise";
    QTest::newRow("missing capture file") << QStringList{"--capture", "/no/such/capture.bin"} << 1
                                          << "/no/such/capture.bin";
    QTest::newRow("missing device") << QStringList{"--device", "/dev/no-such-line"} << 2 << "/dev/no-such-line";
}

void PumpSimTest::badCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    QProcess sim;
    sim.start(QStringLiteral(PUMPSIM_PATH), arguments);
    QVERIFY(sim.waitForFinished(10000));
    QCOMPARE(sim.exitCode(), exitCode);
    // Standard output is where a caller reads the path of the line, so nothing may appear there on
    // failure.
    QVERIFY(sim.readAllStandardOutput().isEmpty());
    const QString error = QString::fromLocal8Bit(sim.readAllStandardError());
    QVERIFY2(error.contains(message), qPrintable(error));
}

QTEST_MAIN(PumpSimTest)
#include "tst_pumpsim.moc"
