#include "downloadlogrows.h"
#include "exitcode.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "replaycommand.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "simstream.h"
#include "teststore.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The first argument is the number of bolus records, so this pump brings 4, against the 6 of the
// pump stored beforehand in storedPumpOrBadCapture. Keep it above code, which is initialised from
// it.
const SimPump pump = PumpEncoder::samplePump(4, 8);
const QString code = QString::fromLatin1(pump.bodyCode);

// Must give the same bytes on each call: replayIntoFreshFile writes one result to the capture and
// compares a second one with the logged bytes.
QByteArray noisyStream()
{
    StreamOptions options;
    options.noiseBytes = 50;
    options.repeatKinds = QByteArray(1, char(PumpEncoder::bolusKind));
    return pumpStream(pump, options);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, since write returns the number of bytes taken or -1. The
    // QFile closes on return, so the bytes are on file before the program is started.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString registeredUser(const TestStore &store)
{
    // Column 6 of the first registration row holds the user name. value() gives an empty string
    // when there is no row, so a missing registration fails the comparison instead of crashing the
    // test.
    return store.rows(PumpTables::registration).value(0).value(6);
}

} // namespace

// pumpdownload --replay: a capture saved without a window.
class ReplayCommandTest : public QObject
{
    Q_OBJECT
private slots:
    void replayIntoFreshFile();
    void storedPumpOrBadCapture_data();
    void storedPumpOrBadCapture();
    void captureThatIsNoDownloadRefused_data();
    void captureThatIsNoDownloadRefused();
};

void ReplayCommandTest::replayIntoFreshFile()
{
    TestStore store;
    // The name is not ASCII on purpose of the check below: it has to survive the command line and
    // come back unchanged as the port of the log entry.
    QVERIFY(writeFile(store.path(QStringLiteral("现场.bin")), noisyStream()));
    QVERIFY(!QFile::exists(store.path()));

    const ReportRun::Result run = ReportRun::program({"--replay", "现场.bin", "--user", "李四"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(code), qPrintable(run.out));
    // Without a db.mdb here the new database goes to the user's data folder, not the working one.
    QVERIFY(!QFile::exists(store.path()));
    // The store's helpers read the database at store.path(), so the new one is copied there before
    // rows are counted. QFile::copy does not overwrite, so this also relies on the path still
    // being free.
    QVERIFY(QFile::copy(ReportRun::dataFolder() + QStringLiteral("/db.mdb"), store.path()));
    // The stream carries the bolus frame twice, yet the table must hold the 4 records once.
    QCOMPARE(store.count(PumpTables::bolusRecords), 4);
    QCOMPARE(registeredUser(store), QStringLiteral("李四"));

    const QList<DownloadLog::Entry> rows = downloadLogRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().port, QStringLiteral("现场.bin"));
    QCOMPARE(rows.first().result, QStringLiteral("新泵保存"));
    // The log keeps the raw bytes as read, noise and repeated frame included, not a cleaned set of
    // frames.
    QCOMPARE(downloadLogBytes().value(0), noisyStream());
}

void ReplayCommandTest::storedPumpOrBadCapture_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("frameCount"); // of the six, from the first
    QTest::addColumn<int>("exitCode");
    // Looked for in standard output when the exit code is 0, otherwise in standard error.
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("bolusRows");
    QTest::addColumn<QString>("user");

    // Stored before: 6 bolus records by 旧用户; the capture has 4, all of them among the 6.
    QTest::newRow("no answer for a stored pump") << QStringList{} << 6 << ExitCode::needsAnswer
                                                 << QStringLiteral("数据库已存在机身码为“%1”的数据，未保存").arg(code)
                                                 << 6 << QStringLiteral("旧用户");
    // The 4 captured records replace the 6 stored ones, and --rename permits the new user name.
    QTest::newRow("--overwrite yes") << QStringList{"--overwrite", "yes", "--user", "李四", "--rename"} << 6 << 0 << code
                                     << 4 << QStringLiteral("李四");
    QTest::newRow("another name without --rename")
        << QStringList{"--overwrite", "no", "--user", "李四"} << 6 << ExitCode::needsAnswer
        << QStringLiteral("机身码 %1 已登记为“旧用户”，本次填写的是“李四”，未保存。确要改名请加 --rename").arg(code) << 6
        << QStringLiteral("旧用户");
    // Declining the overwrite is a valid answer: exit code 0 and one log entry, although records
    // and name stay as they were.
    QTest::newRow("--overwrite no keeps records and name") << QStringList{"--overwrite", "no"} << 6 << 0 << code << 6
                                                           << QStringLiteral("旧用户");
    // Four frames leave out the last two, priming and alarm records. Even --overwrite yes must not
    // let a partial download replace the 6 stored records.
    QTest::newRow("missing kinds") << QStringList{"--overwrite", "yes"} << 4 << ExitCode::incomplete
                                   << QStringLiteral("数据不完整，未保存。未收到：排气记录、报警记录") << 6
                                   << QStringLiteral("旧用户");
    QTest::newRow("answer not yes or no") << QStringList{"--overwrite", "是"} << 6 << 1 << "--overwrite yes|no" << 6
                                          << QStringLiteral("旧用户");
    QTest::newRow("with --report") << QStringList{"--report", code} << 6 << 1 << "--replay" << 6
                                   << QStringLiteral("旧用户");
    // U+202E reverses the direction of the text after it, so a name holding it could be displayed
    // as something else.
    QTest::newRow("name turning text around") << QStringList{"--overwrite", "yes", "--user", QStringLiteral("张\u202E三")}
                                              << 6 << 1 << QStringLiteral("--user 的姓名中含有控制字符") << 6
                                              << QStringLiteral("旧用户");
    // 65 characters is one more than the limit of 64.
    QTest::newRow("name too long") << QStringList{"--overwrite", "yes", "--user", QString(65, QChar(0x5F20))} << 6 << 1
                                   << QStringLiteral("--user 的姓名过长：最多 64 个字符") << 6 << QStringLiteral("旧用户");
}

void ReplayCommandTest::storedPumpOrBadCapture()
{
    QFETCH(QStringList, options);
    QFETCH(int, frameCount);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(int, bolusRows);
    QFETCH(QString, user);

    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(6, 8), QStringLiteral("旧用户")).isEmpty());
    }
    QVERIFY(writeFile(store.path(QStringLiteral("capture.bin")), PumpEncoder::frames(pump).mid(0, frameCount).join()));

    const ReportRun::Result run = ReportRun::program(QStringList{"--replay", "capture.bin"} + options);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
    QCOMPARE(store.count(PumpTables::bolusRecords), bolusRows);
    QCOMPARE(registeredUser(store), user);
    QCOMPARE(downloadLogRows().size(), exitCode == 0 ? 1 : 0);
}

// Read as a line is: a bounded number of bytes from a file that ends. A device that never ends
// and a pipe that never begins are refused at once, and so is a file far larger than a download.
void ReplayCommandTest::captureThatIsNoDownloadRefused_data()
{
    QTest::addColumn<QString>("capture"); // "fifo", "large" and "loop" are made by the test
    QTest::addColumn<QString>("message");
    QTest::newRow("endless device") << "/dev/zero" << "不是普通文件";
    QTest::newRow("pipe without a writer") << "fifo" << "不是普通文件";
    QTest::newRow("over 64 MiB") << "large" << "大于 64 MiB";
    // The text in the bracket is the reason for the failed open, so only the part up to the
    // bracket is compared.
    QTest::newRow("link to itself") << "loop" << "无法打开文件（";
}

void ReplayCommandTest::captureThatIsNoDownloadRefused()
{
    QFETCH(QString, capture);
    QFETCH(QString, message);
    TestStore store;
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. A
    // program that opened it that way would hang the test rather than fail it.
    if (capture == "fifo")
        QVERIFY(mkfifo(QFile::encodeName(store.path(capture)).constData(), 0600) == 0);
    // The target is relative to the link's own folder, so the link leads back to itself and cannot
    // be resolved.
    if (capture == "loop")
        QVERIFY(QFile::link("loop", store.path(capture)));
    if (capture == "large") {
        QFile large(store.path(capture));
        // 64 << 20 is 67108864 bytes, and one more is the smallest size over the limit.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize((qint64(64) << 20) + 1)); // sparse: no disk used
    }
    const ReportRun::Result run = ReportRun::program({"--replay", capture});
    QCOMPARE(run.exitCode, ExitCode::unreadable);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QCOMPARE(downloadLogRows().size(), 0);
}

QTEST_MAIN(ReplayCommandTest)
#include "tst_replaycommand.moc"
