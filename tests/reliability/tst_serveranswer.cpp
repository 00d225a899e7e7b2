#include "changeactions.h"
#include "cuttingproxy.h"
#include "pumpdatabase.h"
#include "serverpumprows.h"
#include "stoppedprocesses.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace ChangeActions;

namespace {

enum class Stopped { Server, Proxy };
enum class Run { InProcess, Replay };

// Short, so that the test waits little; the reconnect after giving up waits its connect timeout.
constexpr int answerSeconds = 3;
constexpr int connectSeconds = 2;
// What "within the limit plus a few seconds" allows: the statement's limit, the reconnect's, and
// the program's start for a replay.
constexpr int slackSeconds = 8;
const QString unansweredWords = QStringLiteral("没有回应");

struct Told {
    bool saved = false;
    QString text;
};

} // namespace

// A server that answers nothing while the kernel keeps the link up (its processes stopped with
// SIGSTOP, or the proxy between stopped): the statement is given up within its limit, the user is
// told in Chinese that the server did not answer, nothing is half saved, and once the server
// answers again the same save works.
class ServerAnswerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unansweredSaveGivenUp_data();
    void unansweredSaveGivenUp();
};

void ServerAnswerTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a server");
    qputenv("PUMP_SERVER_ANSWER_SECONDS", QByteArray::number(answerSeconds));
}

void ServerAnswerTest::unansweredSaveGivenUp_data()
{
    QTest::addColumn<Stopped>("stopped");
    QTest::addColumn<Run>("run");
    QTest::newRow("server stopped, in the program") << Stopped::Server << Run::InProcess;
    QTest::newRow("server stopped, --replay") << Stopped::Server << Run::Replay;
    QTest::newRow("proxy stopped, in the program") << Stopped::Proxy << Run::InProcess;
    QTest::newRow("proxy stopped, --replay") << Stopped::Proxy << Run::Replay;
}

void ServerAnswerTest::unansweredSaveGivenUp()
{
    QFETCH(Stopped, stopped);
    QFETCH(Run, run);
    TestStore store;
    CuttingProxy proxy;
    QVERIFY2(proxy.problem().isEmpty(), qPrintable(proxy.problem()));
    proxy.routeProgram();
    DatabaseUrl url = PumpDatabase::configured();
    url.connectTimeoutSeconds = connectSeconds;
    TestStore::forgetConnection();
    PumpDatabase::configure(url);
    {
        PumpDatabase db;
        QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
    }
    const QString capture = store.path(QStringLiteral("capture.bin"));
    {
        QFile file(capture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PumpEncoder::frames(samplePump()).join());
    }
    ServerPumpRows rows(sampleCode());
    const QList<int> before = rows.counts();
    const QList<pid_t> pids = stopped == Stopped::Server ? serverProcesses() : QList<pid_t>{pid_t(proxy.processId())};

    Told told;
    QElapsedTimer timer;
    {
        StoppedProcesses stop(pids);
        QVERIFY2(stop.problem().isEmpty(), qPrintable(stop.problem()));
        timer.start();
        if (run == Run::InProcess) {
            const Result result = ChangeActions::run(Action::Save);
            told = {result.ok, result.text};
        } else {
            QProcess program;
            program.start(QStringLiteral(PUMPDOWNLOAD_PATH),
                          {"--replay", capture, "--user", QStringLiteral("张三"), "--database",
                           QStringLiteral("postgresql://127.0.0.1:%1/?sslmode=disable&connect_timeout=%2")
                               .arg(url.port)
                               .arg(connectSeconds)});
            const int waitMs = (answerSeconds + slackSeconds) * 2000;
            const bool finished = program.waitForFinished(waitMs);
            if (!finished)
                program.kill();
            program.waitForFinished();
            told = {finished && program.exitCode() == 0, QString::fromUtf8(program.readAllStandardError())};
        }
    }
    const double seconds = double(timer.elapsed()) / 1000.0;
    qInfo("answered after %.1f s (limit %d s, reconnect %d s): %s", seconds, answerSeconds, connectSeconds,
          qPrintable(told.text.simplified()));
    QVERIFY2(!told.saved, qPrintable(told.text));
    QVERIFY2(told.text.contains(unansweredWords), qPrintable(told.text));
    QVERIFY2(seconds <= answerSeconds + connectSeconds + slackSeconds, qPrintable(QString::number(seconds)));
    QCOMPARE(rows.counts(), before);

    // The server answers again: the same save goes through, whole.
    const Result again = ChangeActions::run(Action::Save);
    QVERIFY2(again.ok, qPrintable(again.text));
    QCOMPARE(StoredPumps::rowsByPump({}).value(sampleCode()), StoredPumps::expectedRows(samplePump()));
}

QTEST_MAIN(ServerAnswerTest)
#include "tst_serveranswer.moc"
