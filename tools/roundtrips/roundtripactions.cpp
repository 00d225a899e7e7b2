#include "roundtripactions.h"

#include "downloadsave.h"
#include "mainwindow.h"
#include "pumpdatabase.h"
#include "pumprecords.h"
#include "pumpstore.h"
#include "samplepumps.h"
#include "storecopy.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <functional>

namespace RoundTripActions {

namespace {

constexpr int smallDownload = 10;   // records per kind
constexpr int largeDownload = 2000; // records per kind
// Seeds of the sample pumps: two shown at start-up, the saves' and the copies' own.
constexpr int firstShownSeed = 1;
constexpr int secondShownSeed = 2;
constexpr int smallSaveSeed = 3;
constexpr int largeSaveSeed = 4;
constexpr int oneCopiedSeed = 101;
constexpr int manyCopiedFirstSeed = 111;
constexpr int manyCopied = 4;
// Bounds on the start-up's waits, and the slice its events are turned in.
constexpr int startupWaitMs = 120000;
constexpr int eventSliceMs = 50;

// The shared connection is registered again by the next open(), as at a real start.
// A new run of the program: the last run's connection gone, a store of its own.
std::shared_ptr<PumpStore> newRun(const DatabaseUrl &url)
{
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    return std::make_shared<PumpStore>(url);
}

class Counter
{
public:
    Counter(CountingProxy &proxy, QList<Count> &counts) : m_proxy(proxy), m_counts(counts) {}

    // Counts the round trips of action, which says whether it worked (error: why not).
    int count(const QString &key, const QString &what, const std::function<bool(QString *error)> &action)
    {
        Count counted{key, what, -1, 0, {}};
        const int before = m_proxy.roundTrips();
        QElapsedTimer timer;
        timer.start();
        const bool worked = action(&counted.error);
        counted.seconds = double(timer.nsecsElapsed()) / 1e9;
        if (worked)
            counted.roundTrips = m_proxy.roundTrips() - before;
        m_counts << counted;
        return counted.roundTrips;
    }

    void add(const Count &count) { m_counts << count; }

private:
    CountingProxy &m_proxy;
    QList<Count> &m_counts;
};

bool saved(PumpDatabase &db, int seed, int records, StoredPump mode, QString *error)
{
    const DownloadedData data = decodedDownload(PumpEncoder::samplePump(records, seed));
    if (saveDownload(db, data, QStringLiteral("张三"), mode, QDateTime::currentDateTime()))
        return true;
    *error = db.lastError();
    return false;
}

// A workstation's file of the sample pumps of seeds first..last, made by pumpload.
bool workstationFile(const QString &pumpload, const QString &path, int first, int last, QString *error)
{
    QProcess load;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PUMP_DATABASE"), QStringLiteral("sqlite:") + path);
    load.setProcessEnvironment(environment);
    load.start(pumpload, {QString::number(first), QString::number(last), QString::number(smallDownload)});
    if (load.waitForFinished(120000) && load.exitStatus() == QProcess::NormalExit && load.exitCode() == 0)
        return true;
    *error = QStringLiteral("pumpload: ") + QString::fromLocal8Bit(load.readAllStandardError());
    return false;
}

bool copied(PumpDatabase &db, const QString &file, int pumps, QString *error)
{
    const StoreCopy::Outcome outcome = StoreCopy::copyFile(file, db);
    if (outcome.ok && outcome.copiedPumps.size() == pumps)
        return true;
    *error = outcome.ok ? QStringLiteral("%1 pumps copied, not %2").arg(outcome.copiedPumps.size()).arg(pumps)
                        : outcome.error;
    return false;
}

// The saves, the report's reads and the copies, on one open connection; false when what the
// others need could not be made.
bool countChanges(Counter &counter, const std::shared_ptr<PumpStore> &store, const QString &pumploadPath)
{
    PumpDatabase db(store);
    db.open();
    QString setUp;
    if (!saved(db, firstShownSeed, smallDownload, StoredPump::Absent, &setUp)
        || !saved(db, secondShownSeed, smallDownload, StoredPump::Absent, &setUp)) {
        counter.add({QStringLiteral("setup"), QStringLiteral("storing the pumps shown"), -1, 0, setUp});
        return false;
    }
    counter.count(QStringLiteral("save-small"), QStringLiteral("saving a new pump, 10 records per kind"),
                  [&db](QString *error) { return saved(db, smallSaveSeed, smallDownload, StoredPump::Absent, error); });
    counter.count(QStringLiteral("save-large"), QStringLiteral("saving a new pump, 2,000 records per kind"),
                  [&db](QString *error) { return saved(db, largeSaveSeed, largeDownload, StoredPump::Absent, error); });
    counter.count(QStringLiteral("save-over"), QStringLiteral("saving over a stored pump (answer 是), 10 records per kind"),
                  [&db](QString *error) { return saved(db, smallSaveSeed, smallDownload, StoredPump::Overwrite, error); });
    const QString shownCode = QString::fromLatin1(PumpEncoder::samplePump(smallDownload, firstShownSeed).bodyCode);
    counter.count(QStringLiteral("report"), QStringLiteral("the report's reads of a pump (on an open connection)"),
                  [&db, &shownCode](QString *error) {
                      PumpRecords data;
                      return readPumpRecords(db, shownCode, &data, error) == ReadResult::Found;
                  });

    QTemporaryDir files;
    const QString one = files.filePath(QStringLiteral("one.mdb"));
    const QString many = files.filePath(QStringLiteral("many.mdb"));
    if (!workstationFile(pumploadPath, one, oneCopiedSeed, oneCopiedSeed, &setUp)
        || !workstationFile(pumploadPath, many, manyCopiedFirstSeed, manyCopiedFirstSeed + manyCopied - 1, &setUp)) {
        counter.add({QStringLiteral("setup"), QStringLiteral("the workstation files"), -1, 0, setUp});
        return false;
    }
    const int copyOne = counter.count(QStringLiteral("copy-one"), QStringLiteral("--copy-to of a file with 1 pump"),
                                      [&db, &one](QString *error) { return copied(db, one, 1, error); });
    const int copyMany = counter.count(QStringLiteral("copy-four"), QStringLiteral("--copy-to of a file with 4 pumps"),
                                       [&db, &many](QString *error) { return copied(db, many, manyCopied, error); });
    if (copyOne >= 0 && copyMany >= 0)
        counter.add({QStringLiteral("copy-per-pump"), QStringLiteral("--copy-to, each pump more"),
                     (copyMany - copyOne) / (manyCopied - 1), 0, {}});

    return true;
}

} // namespace

QList<Count> run(const QString &url, CountingProxy &proxy, const QString &pumploadPath)
{
    QList<Count> counts;
    Counter counter(proxy, counts);
    const DatabaseUrlParse parsed = parseDatabaseUrl(url);
    std::shared_ptr<PumpStore> store = newRun(parsed.url);

    // The first start on an empty database makes the tables; a start on a made one only checks.
    const auto connectAnew = [&store](QString *error) {
        PumpDatabase db(store);
        *error = db.unusableReason();
        return error->isEmpty();
    };
    const int firstStart = counter.count(QStringLiteral("first-connect"),
                                         QStringLiteral("connecting to an empty database, the tables made"), connectAnew);
    store = newRun(parsed.url);
    const int connect = counter.count(QStringLiteral("connect"),
                                      QStringLiteral("connecting: handshake, session settings, the tables checked"),
                                      connectAnew);
    if (firstStart >= 0 && connect >= 0)
        counter.add({QStringLiteral("tables"), QStringLiteral("making the tables (the first connect less a plain one)"),
                     firstStart - connect, 0, {}});

    if (!countChanges(counter, store, pumploadPath))
        return counts;

    // Start-up: a new session, the selector and the first pump shown, as the program starts: the
    // window first, then the store; each part counted, and the whole.
    store = newRun(parsed.url);
    std::unique_ptr<MainWindow> window;
    const int before = proxy.roundTrips();
    QElapsedTimer whole;
    whole.start();
    window = std::make_unique<MainWindow>(store, nullptr, MainWindow::StoreLoad::AfterShown);
    window->resize(1280, 800);
    // Taken as the store's read begins (the window has drawn itself by then) and ends.
    Count shown{QStringLiteral("startup"), QStringLiteral("start-up until the window shows (before the store is read)"),
                -1, 0, QStringLiteral("the window never began to read the store")};
    Count loaded{QStringLiteral("startup-whole"), QStringLiteral("the whole start-up, until the first pump is shown"),
                 -1, 0, QStringLiteral("the first pump was not shown in time")};
    QObject::connect(window.get(), &MainWindow::storeLoading, [&] {
        shown = {shown.key, shown.what, proxy.roundTrips() - before, double(whole.nsecsElapsed()) / 1e9, {}};
    });
    QObject::connect(window.get(), &MainWindow::storeLoaded, [&] {
        loaded = {loaded.key, loaded.what, proxy.roundTrips() - before, double(whole.nsecsElapsed()) / 1e9, {}};
    });
    window->show();
    while (loaded.roundTrips < 0 && whole.elapsed() < startupWaitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, eventSliceMs);
    counter.add(shown);
    counter.add(loaded);
    counter.count(QStringLiteral("choose"), QStringLiteral("choosing another pump in the selector"),
                  [&window](QString *error) {
                      auto *selector = window->findChild<QComboBox *>();
                      if (!selector || selector->count() < 2) {
                          *error = QStringLiteral("the selector holds fewer than two pumps");
                          return false;
                      }
                      selector->setCurrentIndex(selector->currentIndex() == 0 ? 1 : 0);
                      QCoreApplication::processEvents();
                      return true;
                  });
    window.reset();
    return counts;
}

} // namespace RoundTripActions
