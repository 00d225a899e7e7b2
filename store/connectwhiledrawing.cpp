#include "connectwhiledrawing.h"

#include "pumpdatabase.h"

#include <QEventLoop>
#include <QSqlDriver>
#include <QThread>

#include <memory>

QString connectWhileDrawing(PumpDatabase &db)
{
    db.open();
#ifdef Q_OS_WIN
    return db.unusableReason();
#else
    // A connection belongs to the thread of its driver: lent to the connecting thread, which
    // gives it back when it is done.
    QSqlDriver *driver = db.handle().driver();
    QThread *caller = QThread::currentThread();
    QString reason;
    const std::shared_ptr<PumpStore> store = db.sharedStore();
    const std::unique_ptr<QThread> thread(QThread::create([&reason, driver, caller, store] {
        {
            PumpDatabase there(store);
            reason = there.unusableReason();
        }
        driver->moveToThread(caller);
    }));
    driver->moveToThread(thread.get());
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The connect's own waits are bounded (the connect timeout, the answer bound).
    thread->wait();
    return reason;
#endif
}
