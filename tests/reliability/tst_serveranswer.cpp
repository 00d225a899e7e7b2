#include "changeactions.h"
#include "cuttingproxy.h"
#include "eventloopgaps.h"
#include "pseudoterminal.h"
#include "pumpdatabase.h"
#include "pumpdelivery.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "screenshots.h"
#include "serverpumprows.h"
#include "stoppedprocesses.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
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
const QString savingWords = QStringLiteral("正在保存到数据库服务器…");
// The longest the window's thread may go without running its timers while the save waits: half
// the limit, as a save on that thread would stall it for all of it.
constexpr int longestGapAllowedMs = answerSeconds * 1000 / 2;
// How often the test looks whether the save waits for the held lock.
constexpr int lookMs = 50;
// A picture of the dialog a second into the wait.
constexpr int shotAfterMs = 1000;

struct Told {
    bool saved = false;
    QString text;
};

// Keeps a picture of what the person sees while the save waits: the whole screen on a display, the
// dialog as drawn elsewhere.
void showWhileWaiting(QWidget &dialog, const QString &name)
{
    const QString file = QStringLiteral("saving-%1").arg(QString(name).replace(QLatin1Char(' '), QLatin1Char('-')));
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        Screenshots(QStringLiteral(SCREENS_DIR "/") + file).take(QStringLiteral("waiting"));
        return;
    }
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    dialog.grab().save(QStringLiteral(SCREENS_DIR "/%1.png").arg(file));
}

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
    void windowDrawsWhileSaveWaits_data();
    void windowDrawsWhileSaveWaits();

private:
    // *program: the program's store on the server through proxy, with a short connect timeout,
    // connected.
    void routeThroughProxy(const CuttingProxy &proxy, std::shared_ptr<PumpStore> *program);
    QList<pid_t> stoppedOnes(Stopped stopped, const CuttingProxy &proxy) const;
};

void ServerAnswerTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a server");
    qputenv("PUMP_SERVER_ANSWER_SECONDS", QByteArray::number(answerSeconds));
}

void ServerAnswerTest::routeThroughProxy(const CuttingProxy &proxy, std::shared_ptr<PumpStore> *program)
{
    QVERIFY2(proxy.problem().isEmpty(), qPrintable(proxy.problem()));
    DatabaseUrl url = proxy.routeProgram()->url();
    url.connectTimeoutSeconds = connectSeconds;
    *program = std::make_shared<PumpStore>(url);
    PumpDatabase db(*program);
    QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
}

QList<pid_t> ServerAnswerTest::stoppedOnes(Stopped stopped, const CuttingProxy &proxy) const
{
    return stopped == Stopped::Server ? serverProcesses() : QList<pid_t>{pid_t(proxy.processId())};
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
    std::shared_ptr<PumpStore> program;
    routeThroughProxy(proxy, &program);
    if (QTest::currentTestFailed())
        return;
    const DatabaseUrl url = program->url();
    const QString capture = store.path(QStringLiteral("capture.bin"));
    {
        QFile file(capture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(PumpEncoder::frames(samplePump()).join());
    }
    ServerPumpRows rows(sampleCode());
    const QList<int> before = rows.counts();
    const QList<pid_t> pids = stoppedOnes(stopped, proxy);

    Told told;
    QElapsedTimer timer;
    {
        StoppedProcesses stop(pids);
        QVERIFY2(stop.problem().isEmpty(), qPrintable(stop.problem()));
        timer.start();
        if (run == Run::InProcess) {
            const Result result = ChangeActions::run(program, Action::Save);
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
    const Result again = ChangeActions::run(program, Action::Save);
    QVERIFY2(again.ok, qPrintable(again.text));
    QCOMPARE(StoredPumps::rowsByPump({}).value(sampleCode()), StoredPumps::expectedRows(samplePump()));
}

void ServerAnswerTest::windowDrawsWhileSaveWaits_data()
{
    QTest::addColumn<Stopped>("stopped");
    QTest::newRow("server stopped") << Stopped::Server;
    QTest::newRow("proxy stopped") << Stopped::Proxy;
}

// The real download dialog, its save stopped in the middle: another session holds the alarm
// records, so the save waits inside its transaction with its other rows sent, and then the server
// (or the proxy) stops. The window's thread goes on running its timers and the dialog says what it
// waits for, its 关闭 unavailable; within the limit plus a few seconds it says that the server did
// not answer, nothing is kept, and once the server answers again the same dialog saves the pump
// whole.
void ServerAnswerTest::windowDrawsWhileSaveWaits()
{
    QFETCH(Stopped, stopped);
    TestStore store;
    CuttingProxy proxy;
    std::shared_ptr<PumpStore> program;
    routeThroughProxy(proxy, &program);
    if (QTest::currentTestFailed())
        return;
    ServerPumpRows rows(sampleCode());
    const QList<int> before = rows.counts();
    const QList<pid_t> pids = stoppedOnes(stopped, proxy);

    const QString holderName = QStringLiteral("holder");
    QSqlDatabase holder = TestStore::addSeparateConnection({}, holderName);
    QVERIFY(holder.open() && holder.transaction());
    QSqlQuery hold(holder);
    QVERIFY(hold.exec(QStringLiteral("lock table %1 in share mode").arg(PumpTables::alarmRecords)));
    QSqlQuery waiting(holder);

    PseudoTerminal pty;
    DownloadSession session(DownloadSession::Time::Wall, program);
    std::unique_ptr<StoppedProcesses> stop;
    std::unique_ptr<EventLoopGaps> gaps;
    QElapsedTimer sinceStop;
    bool savingShownWhileStopped = false;
    bool closableWhileSaving = false;
    bool shot = false;
    QTimer look;
    look.setInterval(lookMs);
    connect(&look, &QTimer::timeout, [&] {
        const bool saving = session.form.status->text() == savingWords;
        if (stop) {
            savingShownWhileStopped = savingShownWhileStopped || saving;
            closableWhileSaving = closableWhileSaving || (saving && session.form.close->isEnabled());
            if (saving && !shot && sinceStop.elapsed() > shotAfterMs) {
                shot = true;
                showWhileWaiting(session.dialog, QTest::currentDataTag());
                gaps->skip();
            }
            return;
        }
        // Stopped once the save waits behind the held lock: the holder sees that from its own session.
        if (!saving || !waiting.exec(QStringLiteral("select count(*) from pg_locks where not granted"))
            || !waiting.next() || waiting.value(0).toInt() == 0)
            return;
        waiting.finish();
        stop = std::make_unique<StoppedProcesses>(pids);
        gaps = std::make_unique<EventLoopGaps>();
        sinceStop.start();
    });
    look.start();
    const bool ran = downloadPump(session, pty, samplePump(), {QMessageBox::Ok});
    look.stop();
    const qint64 longestGapMs = gaps ? gaps->longestMs() : 0;
    gaps.reset();
    const double seconds = stop ? double(sinceStop.elapsed()) / 1000.0 : 0.0;
    const QString stopProblem = stop ? stop->problem() : QStringLiteral("the save never waited for the lock");
    stop.reset();
    holder.rollback();
    hold = QSqlQuery();
    waiting = QSqlQuery();
    holder.close();
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(holderName);
    QVERIFY2(stopProblem.isEmpty(), qPrintable(stopProblem));

    QVERIFY(ran);
    QVERIFY(!session.accepted());
    QCOMPARE(session.boxes().answered(), 1);
    const QString told = session.boxes().at(0).text();
    qInfo("answered after %.1f s (limit %d s, reconnect %d s), the window's thread at most %lld ms without its timer: %s",
          seconds, answerSeconds, connectSeconds, longestGapMs, qPrintable(told.simplified()));
    QVERIFY2(told.contains(unansweredWords), qPrintable(told));
    QVERIFY2(seconds <= answerSeconds + connectSeconds + slackSeconds, qPrintable(QString::number(seconds)));
    QVERIFY2(longestGapMs < longestGapAllowedMs, qPrintable(QString::number(longestGapMs)));
    QVERIFY(savingShownWhileStopped);
    QVERIFY(!closableWhileSaving);
    QCOMPARE(rows.counts(), before);

    // The server answers again: the same dialog saves the pump whole.
    QVERIFY(downloadPump(session, pty, samplePump(), {QMessageBox::Ok, QMessageBox::Ok}));
    QVERIFY2(session.accepted(), qPrintable(session.boxes().at(0).text()));
    QCOMPARE(StoredPumps::rowsByPump({}).value(sampleCode()), StoredPumps::expectedRows(samplePump()));
}

QTEST_MAIN(ServerAnswerTest)
#include "tst_serveranswer.moc"
