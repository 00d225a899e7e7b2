#include "pumploadprocess.h"
#include "pumprows.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

enum class Fault { FileSizeLimit, ReadOnlyMount, ReadOnlyFolder };

// Mounts in a namespace of the child's own, so nothing outlives it. The folder is bound onto
// itself, the file (when it stays writable) onto itself inside it, then the folder made read-only;
// the shell then enters the folder anew, as its old working directory still sees the writable one.
QString mountScript(Fault fault)
{
    const QString file = fault == Fault::ReadOnlyFolder ? QStringLiteral(" && mount --bind \"$d/db.mdb\" \"$d/db.mdb\"")
                                                        : QString();
    return QStringLiteral("d=$1; shift; { mount --bind \"$d\" \"$d\"%1 && mount -o remount,bind,ro \"$d\"; } || exit 77; "
                          "cd \"$d\" && exec \"$@\"")
        .arg(file);
}

// Starts pumpload under the fault; false when this system does not allow making it.
bool startFaulted(QProcess &process, Fault fault, const QString &folder, int first, int last, int records)
{
    process.setWorkingDirectory(folder);
    if (fault == Fault::FileSizeLimit) {
        const rlim_t limit = rlim_t(QFileInfo(folder + QStringLiteral("/db.mdb")).size() + 16384);
        process.setChildProcessModifier([limit] {
            // Ignored, the signal turns into a failing write, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
        });
        process.start(PumpLoad::program(), PumpLoad::arguments(first, last, records));
        return true;
    }
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("true")});
    if (!probe.waitForFinished() || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return false;
    process.start(QStringLiteral("unshare"), QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                         mountScript(fault), QStringLiteral("sh"), folder,
                                                         PumpLoad::program()}
                                                 + PumpLoad::arguments(first, last, records));
    return true;
}

} // namespace

Q_DECLARE_METATYPE(Fault)

class FileSystemFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
};

void FileSystemFaultsTest::failedSaveKeepsEverything_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("cause");
    QTest::newRow("file size limit") << Fault::FileSizeLimit << "disk I/O error";
    QTest::newRow("read-only file system") << Fault::ReadOnlyMount << "attempt to write a readonly database";
    // The journal cannot be created next to a file that could itself be written.
    QTest::newRow("read-only folder, writable file") << Fault::ReadOnlyFolder << "unable to open database file";
}

void FileSystemFaultsTest::failedSaveKeepsEverything()
{
    QFETCH(Fault, fault);
    QFETCH(QString, cause);
    TestStore store;
    const QString folder = QDir::currentPath();
    const PumpLoad::Result earlier = PumpLoad::run(folder, 1, 2, 10);
    QVERIFY2(earlier.exitCode == 0, qPrintable(earlier.errors));
    const auto before = PumpRows::everything(store);

    // Pump 1 is overwritten first, pump 3 would be new; each save is large enough to hit the limit.
    QProcess faulted;
    if (!startFaulted(faulted, fault, folder, 1, 3, 2000))
        QSKIP("This system does not allow a mount namespace (unshare -m), so no read-only mount can be made");
    const PumpLoad::Result result = PumpLoad::finish(faulted);
    if (result.exitCode == 77)
        QSKIP(qPrintable(QStringLiteral("mount is not allowed here: ") + result.errors));
    qInfo("reported: %s", qUtf8Printable(result.errors.trimmed()));
    QVERIFY(result.exitedNormally);
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.committed.isEmpty());
    QVERIFY2(result.errors.startsWith(QStringLiteral("1 保存失败：")) && result.errors.contains(cause),
             qPrintable(result.errors));
    QCOMPARE(PumpRows::everything(store), before);
    QCOMPARE(StoredPumps::integrity(store.path()), QStringLiteral("ok"));

    // With the fault gone the same saves succeed.
    const PumpLoad::Result later = PumpLoad::run(folder, 1, 3, 2000);
    QVERIFY2(later.exitCode == 0, qPrintable(later.errors));
    const auto stored = StoredPumps::rowsByPump(store.path());
    QCOMPARE(stored.size(), 3);
    for (int seed = 1; seed <= 3; ++seed) {
        const SimPump pump = PumpEncoder::samplePump(2000, seed);
        QCOMPARE(stored.value(StoredPumps::bodyCode(pump)), StoredPumps::expectedRows(pump));
    }
}

QTEST_MAIN(FileSystemFaultsTest)
#include "tst_filesystemfaults.moc"
