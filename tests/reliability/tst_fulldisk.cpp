#include "capturefile.h"
#include "pumpdatabase.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <cstdio>

namespace {

enum class Output { Pdf, Csv, Xlsx, Capture };

// Free on the small disk when the program starts: far below every output, above nothing.
constexpr int freeKiB = 16;
constexpr qsizetype captureBytes = qsizetype(1) << 20;
const char *const captureOption = "--write-capture";

// Mounts a small tmpfs on the folder in a mount namespace of the child's own, puts the old files
// on it, fills it up to the free space wanted and runs the command there; what the disk holds
// afterwards is copied back to the old files' folder (the mount ends with the child).
const QString fullDiskScript = QStringLiteral(
    "disk=$1; kept=$2; free=$3; shift 3; "
    "mount -t tmpfs -o size=8m tmpfs \"$disk\" || exit 77; "
    "cp -a \"$kept\"/. \"$disk\"/ && "
    "avail=$(df -k --output=avail \"$disk\" | tail -n 1) && "
    "head -c $(( (avail - free) * 1024 )) /dev/zero > \"$disk/.filler\" || exit 78; "
    "\"$@\"; code=$?; "
    "rm -f \"$disk/.filler\" && rm -rf \"$kept\" && mkdir \"$kept\" && cp -a \"$disk\"/. \"$kept\"/ && exit $code; exit 79");

QProcessEnvironment programEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    return environment;
}

// The command writing the output into the folder.
QStringList command(Output output, const QString &bodyCode, const QString &folder)
{
    if (output == Output::Capture)
        return {QCoreApplication::applicationFilePath(), QString::fromLatin1(captureOption),
                folder + QStringLiteral("/capture.bin")};
    QStringList arguments{QStringLiteral(PUMPDOWNLOAD_PATH), QStringLiteral("--database"),
                          QDir::current().absoluteFilePath(QStringLiteral("db.mdb")), QStringLiteral("--report"),
                          bodyCode, QStringLiteral("--overwrite")};
    switch (output) {
    case Output::Pdf: return arguments << QStringLiteral("--pdf") << folder + QStringLiteral("/report.pdf");
    case Output::Xlsx: return arguments << QStringLiteral("--xlsx") << folder + QStringLiteral("/pump.xlsx");
    default: return arguments << QStringLiteral("--csv") << folder;
    }
}

struct Run {
    int exitCode = -1;
    QString errors;
};

Run run(const QStringList &program, const QStringList &prefix = {})
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(QDir::current().absoluteFilePath(QStringLiteral("home"))));
    const QStringList all = prefix + program;
    process.start(all.first(), all.mid(1));
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

// Each file of a folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> folderContent(const QString &folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return files;
}

} // namespace

Q_DECLARE_METATYPE(Output)

// Every file the program writes, on a disk that fills up while it writes: the old files stay as
// they were, nothing half written is left, and the message says which file failed.
class FullDiskTest : public QObject
{
    Q_OBJECT
private slots:
    void failedWriteKeepsOldFiles_data();
    void failedWriteKeepsOldFiles();
};

void FullDiskTest::failedWriteKeepsOldFiles_data()
{
    QTest::addColumn<Output>("output");
    QTest::addColumn<int>("failedExitCode");
    QTest::newRow("PDF report") << Output::Pdf << 4;
    QTest::newRow("CSV tables") << Output::Csv << 4;
    QTest::newRow("workbook") << Output::Xlsx << 4;
    QTest::newRow("capture") << Output::Capture << 1;
}

void FullDiskTest::failedWriteKeepsOldFiles()
{
    QFETCH(Output, output);
    QFETCH(int, failedExitCode);
    TestStore store;
    QString bodyCode;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        bodyCode = storeSamplePump(db, 1, 3000);
    }
    QVERIFY(!bodyCode.isEmpty());
    TestStore::forgetConnection();

    // The same output written on an ordinary disk: its files, and the proof that it is far larger
    // than the space left.
    const QString whole = QDir::current().absoluteFilePath(QStringLiteral("whole"));
    QVERIFY(QDir().mkpath(whole));
    const Run ordinary = run(command(output, bodyCode, whole));
    QVERIFY2(ordinary.exitCode == 0, qPrintable(ordinary.errors));
    const QMap<QString, QByteArray> written = folderContent(whole);
    qint64 writtenBytes = 0;
    for (const QByteArray &bytes : written)
        writtenBytes += bytes.size();
    QVERIFY2(writtenBytes > 4 * freeKiB * 1024, qPrintable(QString::number(writtenBytes)));

    // Older files of the same names, which a failed export must leave exactly as they are.
    const QString kept = QDir::current().absoluteFilePath(QStringLiteral("kept"));
    QVERIFY(QDir().mkpath(kept));
    for (const QString &name : written.keys()) {
        QFile old(kept + QLatin1Char('/') + name);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("older export of " + name.toUtf8()) > 0);
    }
    const QMap<QString, QByteArray> before = folderContent(kept);

    const QString disk = QDir::current().absoluteFilePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    const Run full = run(command(output, bodyCode, disk),
                         {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                          fullDiskScript, QStringLiteral("sh"), disk, kept, QString::number(freeKiB)});
    if (full.exitCode == 77 || full.exitCode == -1)
        QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here (unshare -m, mount): ") + full.errors));
    qInfo("reported: %s", qUtf8Printable(full.errors.trimmed()));
    QCOMPARE(full.exitCode, failedExitCode);
    QVERIFY2(full.errors.contains(QStringLiteral("无法写入文件“%1/").arg(disk))
                 && full.errors.contains(QStringLiteral("磁盘空间或系统资源不足")),
             qPrintable(full.errors));
    QCOMPARE(folderContent(kept), before);
}

int main(int argc, char **argv)
{
    // The program's own capture writer, run by the test in a namespace with a full disk.
    if (argc == 3 && qstrcmp(argv[1], captureOption) == 0) {
        QCoreApplication app(argc, argv);
        QString error;
        if (writeCaptureFile(QString::fromLocal8Bit(argv[2]), QByteArray(captureBytes, '\x5a'), &error))
            return 0;
        std::fputs(qPrintable(error), stderr);
        return 1;
    }
    QCoreApplication app(argc, argv);
    FullDiskTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fulldisk.moc"
