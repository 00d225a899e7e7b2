#include "changeactions.h"
#include "cutpoints.h"
#include "cuttingproxy.h"
#include "downloadsave.h"
#include "logtables.h"
#include "pumptables.h"
#include "pumpdatabase.h"
#include "pumploadprocess.h"
#include "serverpumprows.h"
#include "storedpumps.h"
#include "teststore.h"
#include "tlscluster.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using namespace ChangeActions;

namespace {

enum class Link { Plain, Tls };

// The sweep covers a change's first bytes: where it reads before it writes, and its first writes.
constexpr qint64 sweptBytes = 4096;
constexpr qint64 everyNthByte = 16;
constexpr qint64 aroundBoundary = 8;
// In the ordinary run a second cut is tried at every fourth boundary.
constexpr int secondCutStride = 4;
// A rule that never fires: the watch only counts.
const QString countOnly = QStringLiteral("bytes:1000000000");

bool longRun()
{
    return qEnvironmentVariableIntValue("PUMP_LONG_TESTS") == 1;
}

QString sslMode(Link link)
{
    return link == Link::Tls ? QStringLiteral("require") : QStringLiteral("disable");
}

QString successWord(Action action)
{
    return action == Action::Save ? QStringLiteral("保存成功") : QStringLiteral("删除成功");
}

QString failureWord(Action action)
{
    return action == Action::Save ? QStringLiteral("保存失败") : QStringLiteral("删除失败");
}

const QString unknownText = QStringLiteral("无法确定改动是否已保存");
// What a failure through a cut link must say, in the user's language (also "…连接在提交时断开了").
const QStringList lostWords{QStringLiteral("与数据库服务器的连接"), QStringLiteral("断开了")};

// What is wrong with one run: the server must hold all of the change or none of it, and the user
// must be told which (or, when nobody can know, that nobody knows). Empty when all is well.
QString fault(Action action, const QList<int> &added, const QList<int> &whole, const Result &told)
{
    const bool none = std::all_of(added.cbegin(), added.cend(), [](int count) { return count == 0; });
    const bool all = added == whole;
    QStringList addedText, wholeText;
    for (int count : added)
        addedText << QString::number(count);
    for (int count : whole)
        wholeText << QString::number(count);
    const QString detail = QStringLiteral("added [%1], whole [%2], told \"%3\"")
                               .arg(addedText.join(QLatin1Char(' ')), wholeText.join(QLatin1Char(' ')), told.text);
    if (!none && !all)
        return QStringLiteral("half a change or one twice: ") + detail;
    if (told.ok)
        return all && told.text.startsWith(successWord(action)) ? QString() : QStringLiteral("success claimed: ") + detail;
    if (told.text.contains(unknownText))
        return {};
    if (!std::all_of(lostWords.cbegin(), lostWords.cend(), [&](const QString &words) { return told.text.contains(words); }))
        return QStringLiteral("the cut link not named: ") + detail;
    return none && told.text.startsWith(failureWord(action)) ? QString() : QStringLiteral("failure claimed: ") + detail;
}

// A message that says one of the three truths at all: saved, not saved, nobody knows.
bool saysAnOutcome(Action action, const Result &told)
{
    return told.text.startsWith(told.ok ? successWord(action) : failureWord(action)) || told.text.contains(unknownText);
}

// One server, one proxy, one program session for a whole sweep; each run starts from the same
// state of the sample pump: absent before a save, stored before a delete.
class Sweep
{
public:
    Sweep(Action action, Link link) : m_action(action), m_link(link), m_rows(sampleCode()) {}

    QString setUp()
    {
        {
            PumpDatabase db(TestStore::store());
            if (const QString reason = db.unusableReason(); !reason.isEmpty())
                return reason;
        }
        if (m_link == Link::Tls) {
            m_tls = std::make_unique<TlsCluster>();
            if (!m_tls->problem().isEmpty())
                return m_tls->problem();
        }
        m_proxy = std::make_unique<CuttingProxy>();
        if (!m_proxy->problem().isEmpty())
            return m_proxy->problem();
        m_program = m_proxy->routeProgram(sslMode(m_link));
        if (!prepare())
            return QStringLiteral("the sample pump could not be prepared");
        // An uncut run: how long the change's link is, where its messages end, what it adds.
        m_proxy->trace();
        const QList<int> before = m_rows.counts();
        if (!m_proxy->arm(countOnly))
            return QStringLiteral("the proxy took no rule");
        const Result uncut = run(m_program, m_action);
        m_boundaries = m_proxy->passedSoFar();
        if (!m_proxy->disarm())
            return QStringLiteral("the proxy kept its rule");
        if (!uncut.ok)
            return QStringLiteral("the uncut change failed: ") + uncut.text;
        if (m_boundaries.isEmpty())
            return QStringLiteral("the proxy saw nothing of the change");
        m_whole = countsAdded(before, m_rows.counts());
        return {};
    }

    const QList<qint64> &boundaries() const { return m_boundaries; }
    qint64 length() const { return m_boundaries.last(); }

    // One run cut by rule; empty when the server and the user's message tell one truth.
    QString cutBy(const QString &rule)
    {
        if (!prepare())
            return rule + QStringLiteral(": the sample pump could not be prepared");
        const QList<int> before = m_rows.counts();
        bool fired = false;
        const Result told = runCut(rule, &fired);
        if (!fired)
            return {}; // the change was shorter than the cut: nothing to see
        const QString wrong = fault(m_action, countsAdded(before, m_rows.counts()), m_whole, told);
        return wrong.isEmpty() ? QString() : rule + QStringLiteral(": ") + wrong;
    }

    // The change run once with rule armed; *fired says whether it cut. Starts from the state
    // the server is in.
    Result runCut(const QString &rule, bool *fired)
    {
        *fired = false;
        if (!m_proxy->arm(rule))
            return {false, QStringLiteral("the proxy took no rule")};
        const Result told = run(m_program, m_action);
        *fired = m_proxy->cutsSoFar() > 0;
        if (!m_proxy->disarm())
            return {false, QStringLiteral("the proxy kept its rule")};
        ++m_runs;
        return told;
    }

    // The program's session is up before the cut is armed, so that the bytes counted are the
    // change's own.
    bool sessionUp()
    {
        PumpDatabase db(m_program);
        db.open();
        return db.query(QStringLiteral("select 1")) != nullptr;
    }

    int runs() const { return m_runs; }

private:
    // The program's session is up before the cut is armed, so that the bytes counted are the
    // change's own.
    bool prepare()
    {
        if (!m_rows.clearPump() || !sessionUp())
            return false;
        PumpDatabase db(m_program);
        db.open();
        return m_action != Action::Delete || !storeSamplePump(db, samplePump(), QStringLiteral("张三")).isEmpty();
    }

    Action m_action;
    Link m_link;
    ServerPumpRows m_rows;
    std::unique_ptr<TlsCluster> m_tls;
    std::unique_ptr<CuttingProxy> m_proxy;
    // The program's store, connecting through the proxy.
    std::shared_ptr<PumpStore> m_program;
    QList<qint64> m_boundaries;
    QList<int> m_whole;
    int m_runs = 0;
};

void report(const QString &what, const Sweep &sweep, const QStringList &faults, const QElapsedTimer &timer)
{
    qInfo("%s: %d runs over %lld bytes in %.1f s, %lld faults", qPrintable(what), sweep.runs(), sweep.length(),
          double(timer.elapsed()) / 1000.0, qint64(faults.size()));
}

} // namespace

// A save's and a delete's link to the server cut at every point of their first bytes, plaintext
// and under TLS: the server keeps all of the change or none of it, each row once, and the user is
// told which. PUMP_LONG_TESTS=1 cuts at every byte and every pair of boundaries.
class CutSweepTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void oneCut_data();
    void oneCut();
    void twoCuts_data();
    void twoCuts();
    void twoWorkstationsOneCut_data();
    void twoWorkstationsOneCut();
    void refusedReadFailsTheChange();
};

void CutSweepTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a link to a server");
}

static void addSweepRows()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<Link>("link");
    QTest::newRow("save, plaintext") << Action::Save << Link::Plain;
    QTest::newRow("save, TLS") << Action::Save << Link::Tls;
    QTest::newRow("delete, plaintext") << Action::Delete << Link::Plain;
    QTest::newRow("delete, TLS") << Action::Delete << Link::Tls;
}

void CutSweepTest::oneCut_data()
{
    addSweepRows();
}

// Cuts by every rule rulesOf(sweep) names, on one sweep of the data row's action and link, and
// fails with the first faults found.
template<typename Rules>
static void sweepBy(Rules rulesOf)
{
    QFETCH(Action, action);
    QFETCH(Link, link);
    TestStore store;
    Sweep sweep(action, link);
    const QString problem = sweep.setUp();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QElapsedTimer timer;
    timer.start();
    QStringList faults;
    for (const QString &rule : rulesOf(sweep))
        if (const QString wrong = sweep.cutBy(rule); !wrong.isEmpty())
            faults << wrong;
    report(QTest::currentDataTag(), sweep, faults, timer);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
}

void CutSweepTest::oneCut()
{
    sweepBy([](const Sweep &sweep) {
        const QList<qint64> points = longRun()
            ? CutPoints::singleCuts({}, sweep.length(), sweptBytes, 1, 0)
            : CutPoints::singleCuts(sweep.boundaries(), sweep.length(), sweptBytes, everyNthByte, aroundBoundary);
        QStringList rules;
        for (qint64 point : points)
            rules << QStringLiteral("bytes:%1").arg(point);
        return rules;
    });
}

void CutSweepTest::twoCuts_data()
{
    addSweepRows();
}

// The second cut falls on the link the program opens after the first: a session opened inside
// the change would run the rest of it outside its transaction.
void CutSweepTest::twoCuts()
{
    sweepBy([](const Sweep &sweep) {
        QStringList rules;
        for (const auto &[first, second] :
             CutPoints::boundaryPairs(sweep.boundaries(), sweptBytes, longRun() ? 1 : secondCutStride))
            rules << QStringLiteral("bytes:%1 then bytes:%2").arg(first).arg(second);
        return rules;
    });
}

void CutSweepTest::twoWorkstationsOneCut_data()
{
    QTest::addColumn<Link>("link");
    QTest::newRow("plaintext") << Link::Plain;
    QTest::newRow("TLS") << Link::Tls;
}

// Two workstations save one new pump at once while the link of one is cut at each boundary of
// its save: the pump is stored whole, once, whoever wins.
void CutSweepTest::twoWorkstationsOneCut()
{
    QFETCH(Link, link);
    TestStore store;
    Sweep sweep(Action::Save, link);
    const QString problem = sweep.setUp();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const StoredPumps::RowCounts whole = StoredPumps::expectedRows(samplePump());
    ServerPumpRows rows(sampleCode());
    QStringList faults;
    for (qint64 boundary : sweep.boundaries()) {
        if (boundary > sweptBytes)
            break;
        QVERIFY(rows.clearPump());
        QVERIFY(sweep.sessionUp());
        // The other workstation saves the same pump, as pumpload saves seed 40 with 3 records.
        QProcess other;
        PumpLoad::start(other, QDir::currentPath(), 40, 40, 3);
        bool fired = false;
        const Result told = sweep.runCut(QStringLiteral("bytes:%1").arg(boundary), &fired);
        const PumpLoad::Result otherResult = PumpLoad::finish(other);
        const StoredPumps::RowCounts stored = StoredPumps::rowsByPump({}).value(sampleCode());
        if (!saysAnOutcome(Action::Save, told))
            faults << QStringLiteral("bytes:%1: told \"%2\"").arg(boundary).arg(told.text);
        if (stored != whole)
            faults << QStringLiteral("bytes:%1: %2").arg(boundary).arg(StoredPumps::describe(sampleCode(), stored));
        if (otherResult.exitCode != 0 && !otherResult.errors.contains(QStringLiteral("失败")))
            faults << QStringLiteral("bytes:%1: the other workstation: %2").arg(boundary).arg(otherResult.errors);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
}

// A read inside the change that the server refuses, the session intact: the change fails whole
// and says why, nothing added, whatever the read was for.
void CutSweepTest::refusedReadFailsTheChange()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY2(!storeSamplePump(db, samplePump(), QStringLiteral("张三")).isEmpty(), qPrintable(db.lastError()));
    }
    const QString role = QStringLiteral("pump_no_bolus_read");
    QVERIFY(TestStore::createRole(role));
    QStringList readable = LogTables::all();
    for (const PumpTables::Table &table : PumpTables::all())
        if (table.name != PumpTables::bolusRecords)
            readable << table.name;
    QVERIFY(TestStore::run({}, QStringLiteral("grant select, insert, update, delete on %1 to %2")
                                   .arg(readable.join(QStringLiteral(", ")), role)));
    QVERIFY(TestStore::run({}, QStringLiteral("grant insert, delete on %1 to %2").arg(PumpTables::bolusRecords, role)));
    TestStore::connectAsRole(role, TestStore::store());
    ServerPumpRows rows(sampleCode());
    const QList<int> before = rows.counts();
    PumpDatabase db(TestStore::store());
    db.open();
    // Keeping the stored records reads them first: refused, it must not take them for none.
    const bool saved = saveDownload(db, decodedDownload(samplePump()), QStringLiteral("张三"), StoredPump::KeepRecords,
                                    QDateTime::currentDateTime());
    const QString told = db.failureText(QStringLiteral("保存失败"));
    QVERIFY2(!saved, qPrintable(told));
    QVERIFY2(told.contains(QStringLiteral("没有这项权限")), qPrintable(told));
    QCOMPARE(rows.counts(), before);
}

QTEST_MAIN(CutSweepTest)
#include "tst_cutsweep.moc"
