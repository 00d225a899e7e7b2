#include "storethread.h"

#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storebackend.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QThread>
#include <QUuid>

#include <memory>

namespace {

// How often the events are looked at while a work ends after the program was told to quit.
constexpr int quitWaitSliceMs = 50;

// The work's connection has the shared one's settings, however that was registered (a file opened
// read-only stays so); without one, the store's own.
void addWorkConnection(const PumpStore &store)
{
    if (QSqlDatabase::contains(PumpDatabase::connectionName))
        QSqlDatabase::cloneDatabase(PumpDatabase::connectionName, store.connectionName());
    else
        store.backend().addConnection(store.connectionName());
}

#ifdef Q_OS_WIN
// In the Windows build the JIT stack Qt makes for a regular expression on a work thread cannot be
// freed when the thread ends (under Wine the thread dies there, holding the runtime's lock, and
// the program hangs when it quits). Without the JIT no such stack is made, and every expression of
// the program is short. Set before any expression is compiled: Qt reads it once.
void matchWithoutJit()
{
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
}
Q_CONSTRUCTOR_FUNCTION(matchWithoutJit)
#endif

} // namespace

void StoreThread::run(const std::shared_ptr<PumpStore> &chosen,
                      const std::function<void(const std::shared_ptr<PumpStore> &work)> &work)
{
    const QString name = PumpDatabase::connectionName + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::shared_ptr<PumpStore> store = chosen->forWork(name);
    const std::unique_ptr<QThread> thread(QThread::create([&work, store] {
        addWorkConnection(*store);
        work(store);
        // The work's handles are gone with it: the connection can go too.
        QSqlDatabase::database(store->connectionName(), false).close();
        QSqlDatabase::removeDatabase(store->connectionName());
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    // A thread that ended before the loop turned has sent its finished already.
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The loop also ends when the program is told to quit: the work still ends first, and what it
    // asks of this thread meanwhile (a question) is still handled, or it would wait for ever.
    while (!thread->wait(QDeadlineTimer(quitWaitSliceMs)))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
