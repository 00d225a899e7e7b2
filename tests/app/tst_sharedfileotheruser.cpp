#include "databasechoice.h"
#include "mainwindow.h"
#include "pumpdatabase.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr int waitMs = 30000;

// The second account's run: the main window on the shared file, and what it says, one line each.
const QString childOption = QStringLiteral("--as-second-account");

int runAsSecondAccount(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // A box the window would wait on is said and closed, so that the run always ends.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&out] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            out << "box=" << box->text().replace(u'\n', u' ') << '\n';
            box->reject();
        } else if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            out << "dialog=" << dialog->windowTitle() << '\n';
            dialog->reject();
        }
    });
    boxes.start(100);
    // As the program starts: the database PUMP_DATABASE names.
    const ChosenDatabase chosen = chooseDatabase({});
    if (!chosen.problem.isEmpty())
        out << "box=" << chosen.problem << '\n';
    MainWindow window(chosen.store ? chosen.store : TestStore::store());
    window.show();
    QTest::qWait(500);
    auto *download = window.findChild<QAction *>(QStringLiteral("downloadAct"));
    auto *selector = window.findChild<QComboBox *>();
    out << "account=" << ::geteuid() << '\n'
        << "download=" << (download && download->isEnabled() ? "on" : "off") << '\n'
        << "pumps=" << (selector ? selector->count() : -1) << '\n'
        << "tip=" << (download ? download->toolTip() : QString()).replace(u'\n', u' ') << '\n';
    // Ctrl+D or the tool button: a download that could not be saved does not even begin.
    if (download)
        download->trigger();
    QTest::qWait(300);
    return 0;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                                          : QString();
}

bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(QDir::rootPath()); // readable by every account
    process.start(program, arguments);
    const bool finished = process.waitForFinished(waitMs);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

// A database file shared through a group, met by a second, real account: what that account may
// not write is known before a download, said with what to do, and the file stays as it was.
class SharedFileOtherUserTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondAccount_data();
    void secondAccount();

private:
    QString account;
    QTemporaryDir place;
    int cases = 0;
};

void SharedFileOtherUserTest::initTestCase()
{
    if (::geteuid() != 0)
        QSKIP("needs root: the test makes a second account of its own (useradd) and runs the program as it (runuser)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("useradd"), {"/usr/sbin", "/sbin"}).isEmpty(), "useradd missing (package passwd)");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("runuser"), {"/usr/sbin", "/sbin"}).isEmpty(), "runuser missing (package util-linux)");
    QVERIFY(place.isValid());
    account = QStringLiteral("pumpshare%1").arg(QCoreApplication::applicationPid());
    QString said;
    // Its own group of the same name, no home, no login.
    QVERIFY2(run(QStringLiteral("useradd"), {"--user-group", "--no-create-home", "--shell", "/usr/sbin/nologin", account}, &said),
             qPrintable(said));
    // The folder the second account may enter, with a copy of this program in it.
    QVERIFY(QFile::setPermissions(place.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), place.filePath(QStringLiteral("program"))));
    QVERIFY(QDir(place.path()).mkdir(QStringLiteral("home")));
    QVERIFY(run(QStringLiteral("chown"), {account + u':' + account, place.filePath(QStringLiteral("home"))}));
    QVERIFY(run(QStringLiteral("chmod"), {"0700", place.filePath(QStringLiteral("home"))}));
}

void SharedFileOtherUserTest::cleanupTestCase()
{
    if (!account.isEmpty())
        run(QStringLiteral("userdel"), {"--force", account});
}

void SharedFileOtherUserTest::secondAccount_data()
{
    QTest::addColumn<QString>("folderMode");
    QTest::addColumn<QString>("fileMode");
    QTest::addColumn<QString>("said"); // how the reason begins; empty: the download is on
    QTest::newRow("a file an earlier version made 0644 in the group's folder")
        << "2770" << "0644" << "数据库文件“%1”是只读的，下载的数据将无法保存。";
    QTest::newRow("the group's file in a folder the group only reads")
        << "2750" << "0660" << "数据库文件所在的文件夹“%2”不可写入";
    QTest::newRow("the group's file in the group's folder") << "2770" << "0660" << "";
    // The second account makes the file: the group may write it too.
    QTest::newRow("no file yet in the group's folder") << "2770" << "" << "";
}

void SharedFileOtherUserTest::secondAccount()
{
    QFETCH(QString, folderMode);
    QFETCH(QString, fileMode);
    QFETCH(QString, said);
    // The first account (root here) stores a pump into a file of its own, then shares it.
    QString code;
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        code = storeSamplePump(db, 3, 10);
        QVERIFY2(!code.isEmpty(), qPrintable(db.lastError()));
    }
    TestStore::forgetConnection();
    const QString folder = place.filePath(QStringLiteral("shared%1").arg(++cases));
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/db.mdb");
    QVERIFY(run(QStringLiteral("chgrp"), {account, folder}));
    QVERIFY(run(QStringLiteral("chmod"), {folderMode, folder}));
    if (!fileMode.isEmpty()) {
        QVERIFY(QFile::copy(store.path(), file));
        QVERIFY(run(QStringLiteral("chgrp"), {account, file}));
        QVERIFY(run(QStringLiteral("chmod"), {fileMode, file}));
    }
    const QString before = readAll(file);

    const QString home = place.filePath(QStringLiteral("home"));
    QString output;
    const bool ran = run(QStringLiteral("runuser"),
                         // timeout: the second account's run ends, and its processes with it, whatever happens.
                         {"-u", account, "--", "timeout", "--kill-after=5", QString::number(waitMs / 2000), "env", "QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8", "HOME=" + home,
                          "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
                          "XDG_CACHE_HOME=" + home + "/cache", "XDG_RUNTIME_DIR=" + home, "PUMP_DATABASE=" + file,
                          place.filePath(QStringLiteral("program")), childOption},
                         &output);
    QVERIFY2(ran, qPrintable(output));
    const QStringList lines = output.split(u'\n');
    const auto value = [&](const QString &key) {
        for (const QString &line : lines)
            if (line.startsWith(key + u'='))
                return line.mid(key.size() + 1);
        return QString();
    };
    // Really another account, which still reads every pump.
    QVERIFY2(value(QStringLiteral("account")) != QStringLiteral("0"), qPrintable(output));
    QVERIFY2(value(QStringLiteral("pumps")) == QString::number(fileMode.isEmpty() ? 0 : 1), qPrintable(output));
    QVERIFY2(value(QStringLiteral("box")).isEmpty(), qPrintable(output));
    if (said.isEmpty()) {
        QVERIFY2(value(QStringLiteral("download")) == QStringLiteral("on"), qPrintable(output));
        QVERIFY2(value(QStringLiteral("dialog")) == QStringLiteral("数据下载"), qPrintable(output));
    } else {
        QVERIFY2(value(QStringLiteral("download")) == QStringLiteral("off"), qPrintable(output));
        QVERIFY2(value(QStringLiteral("dialog")).isEmpty(), qPrintable(output));
        const QString tip = value(QStringLiteral("tip"));
        QVERIFY2(tip.startsWith(QString(said).replace(QStringLiteral("%1"), file).replace(QStringLiteral("%2"), folder)),
                 qPrintable(output));
        QVERIFY2(tip.contains(QStringLiteral("chmod g+rw “%1”").arg(file)) && tip.contains(QStringLiteral("chmod g+rwxs “%1”").arg(folder)),
                 qPrintable(output));
    }
    if (fileMode.isEmpty()) {
        const QFileInfo made(file);
        QVERIFY2(made.exists() && (made.permissions() & QFileDevice::WriteGroup), qPrintable(output));
        QCOMPARE(made.groupId(), QFileInfo(folder).groupId());
        return;
    }
    // Nothing lost, nothing written: the file is byte for byte what the first account left.
    QCOMPARE(readAll(file), before);
    QCOMPARE(TestStore::rowsOfFile(file, QStringLiteral("仪器参数")).size(), 1);
}

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == childOption)
            return runAsSecondAccount(argc, argv);
    QApplication app(argc, argv);
    SharedFileOtherUserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedfileotheruser.moc"
