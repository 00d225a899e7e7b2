#include "mainwindow.h"
#include "messageboxanswer.h"
#include "teststore.h"

#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

namespace {

enum class Kind { Pipe, Folder, Device };

// ./db.mdb as a special file; the device is /dev/null, reached through a link.
QString makeDatabase(Kind kind)
{
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("db.mdb"));
    switch (kind) {
    case Kind::Pipe: return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
    case Kind::Folder: return QDir().mkdir(path) ? path : QString();
    case Kind::Device: return QFile::link(QStringLiteral("/dev/null"), path) ? path : QString();
    }
    return {};
}

// Bounded: before the refusal a pipe made the program wait for ever.
constexpr int programTimeoutMs = 20000;

struct Run {
    int exitCode = -1;
    QString errors;
};

Run program(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), QDir::current().absoluteFilePath(QStringLiteral("home")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PUMPDOWNLOAD_PATH), arguments);
    if (!process.waitForFinished(programTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

Q_DECLARE_METATYPE(Kind)

// A database path that names a pipe, a folder or a device is refused at once, in the user's
// language, by every mode, and nothing waits on it.
class DatabaseFileKindTest : public QObject
{
    Q_OBJECT
private slots:
    void refusedAtOnce_data();
    void refusedAtOnce();
};

void DatabaseFileKindTest::refusedAtOnce_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("exitCode");
    const QString notRegular = QStringLiteral("不是普通文件");
    const QString folder = QStringLiteral("是一个文件夹");
    const QList<QPair<QString, int>> modes{
        {QStringLiteral("--report"), 3}, {QStringLiteral("--replay"), 3}, {QStringLiteral("--copy-to"), 3},
        {QStringLiteral("window"), 0}};
    for (const auto &[mode, exitCode] : modes) {
        QTest::addRow("pipe, %s", qPrintable(mode)) << Kind::Pipe << mode << notRegular << exitCode;
        QTest::addRow("folder, %s", qPrintable(mode)) << Kind::Folder << mode << folder << exitCode;
        QTest::addRow("device, %s", qPrintable(mode)) << Kind::Device << mode << notRegular << exitCode;
    }
}

void DatabaseFileKindTest::refusedAtOnce()
{
    QFETCH(Kind, kind);
    QFETCH(QString, mode);
    QFETCH(QString, reason);
    QFETCH(int, exitCode);
    TestStore store;
    const QString database = makeDatabase(kind);
    QVERIFY(!database.isEmpty());

    if (mode == QStringLiteral("window")) {
        MessageBoxAnswer answer(QMessageBox::Ok, 5000);
        {
            MainWindow window(TestStore::store());
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(answer.seen(), 5000);
            QCOMPARE(window.findChild<QComboBox *>()->count(), 0);
        }
        QCOMPARE(answer.title(), QStringLiteral("数据库错误"));
        QVERIFY2(answer.text().contains(reason), qPrintable(answer.text()));
        return;
    }
    QFile capture(QStringLiteral("capture.bin"));
    QVERIFY(capture.open(QIODevice::WriteOnly) && capture.write("frames") > 0);
    capture.close();
    QStringList arguments{QStringLiteral("--database"), database};
    if (mode == QStringLiteral("--report"))
        arguments << mode << QStringLiteral("31415933919") << QStringLiteral("--pdf") << QStringLiteral("out.pdf");
    else if (mode == QStringLiteral("--replay"))
        arguments << mode << capture.fileName() << QStringLiteral("--user") << QStringLiteral("张三");
    else // no server is asked before the file is checked
        arguments = QStringList{mode, QStringLiteral("postgresql://pump_rw@127.0.0.1:1/pumps"), QStringLiteral("--from"),
                                database};
    const Run run = program(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
    QVERIFY(!QFile::exists(QStringLiteral("out.pdf")));
}

QTEST_MAIN(DatabaseFileKindTest)
#include "tst_databasefilekind.moc"
