#include "dataexplor.h"
#include "downloadsave.h"
#include "pumpstored.h"
#include "downloadsession.h"
#include "eventloopgaps.h"
#include "pseudoterminal.h"
#include "pumpdatabase.h"
#include "pumpdelivery.h"
#include "pumprows.h"
#include "samplepumps.h"
#include "separateconnection.h"
#include "storedpumps.h"
#include "teststore.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

#include <sqlite3.h>

#include <future>
#include <thread>

using Button = QMessageBox::StandardButton;

namespace {

// How long the store waits for another program's lock on the file.
constexpr int busyTimeoutMs = 5000;

// The stored pump is seed 1 with 3 records per kind; the downloads bring the same pump with more.
const SimPump storedPump = PumpEncoder::samplePump(3, 1);
// Samples of one seed share this code whatever their record count, so it finds the pump both
// before and after an overwrite. It is built from storedPump and must stay below it.
const QString code = StoredPumps::bodyCode(storedPump);

bool storeOldPump()
{
    PumpDatabase db(TestStore::store());
    return storeSamplePump(db, 1, 3) == code;
}

// The save's question was answered Yes, then the failure was shown; the dialog stays open for another try.
void checkSaveFailed(const DownloadSession &session, const QString &cause)
{
    // Box 0 is the question and box 1 the warning, which must carry both the program's prefix and
    // the database's own reason.
    QVERIFY(!session.accepted());
    QCOMPARE(session.boxes().answered(), 2);
    QCOMPARE(session.boxes().at(1).title(), QStringLiteral("下载提示"));
    QCOMPARE(session.boxes().at(1).icon(), QMessageBox::Warning);
    const QString text = session.boxes().at(1).text();
    qInfo("shown: %s", qUtf8Printable(text));
    QVERIFY2(text.startsWith(QStringLiteral("保存失败：")) && text.contains(cause), qPrintable(text));
    QCOMPARE(session.form.status->text(), QStringLiteral("保存失败"));
    QVERIFY(session.form.download->isEnabled());
}

void checkDeleteFailed(const QString &cause)
{
    DataExplor panel(TestStore::store());
    MessageBoxSequence boxes({QMessageBox::Yes, QMessageBox::Ok});
    QVERIFY(!panel.deletePumpData(code));
    QCOMPARE(boxes.answered(), 2);
    QCOMPARE(boxes.at(1).title(), QStringLiteral("数据删除"));
    const QString text = boxes.at(1).text();
    qInfo("shown: %s", qUtf8Printable(text));
    QVERIFY2(text.startsWith(QStringLiteral("删除失败：")) && text.contains(cause), qPrintable(text));
}

// Compares the contents of the rows, not just their number, so a half-done overwrite that happens
// to keep the counts is noticed too.
void checkUnchanged(const TestStore &store, const QMap<QString, QList<QStringList>> &before)
{
    QCOMPARE(PumpRows::everything(store), before);
    QCOMPARE(StoredPumps::integrity(store.path()), QStringLiteral("ok"));
}

// Comparing the whole key list also catches a second pump stored beside the expected one.
void checkStoredWhole(const TestStore &store, const SimPump &pump)
{
    const auto stored = StoredPumps::rowsByPump(store.path());
    QCOMPARE(stored.keys(), QStringList{code});
    QCOMPARE(stored.value(code), StoredPumps::expectedRows(pump));
}

// SQLite's page limit belongs to a connection, and the save runs on a connection of its own: while
// this lives, every connection opened gets the limit as it opens.
class PageLimitOnEveryConnection
{
public:
    explicit PageLimitOnEveryConnection(int pages)
    {
        limit() = pages;
        sqlite3_auto_extension(entryPoint());
    }
    ~PageLimitOnEveryConnection() { sqlite3_cancel_auto_extension(entryPoint()); }
    PageLimitOnEveryConnection(const PageLimitOnEveryConnection &) = delete;
    PageLimitOnEveryConnection &operator=(const PageLimitOnEveryConnection &) = delete;

private:
    static int &limit()
    {
        static int pages = 0;
        return pages;
    }
    static int apply(sqlite3 *db, const char **, const sqlite3_api_routines *)
    {
        const QByteArray pragma = "PRAGMA max_page_count = " + QByteArray::number(limit());
        return sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    // SQLite takes its entry points without their arguments.
    static void (*entryPoint())()
    {
        return reinterpret_cast<void (*)()>(&apply);
    }
};

} // namespace

class SaveFaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void readOnlyDatabase_data();
    void readOnlyDatabase();
    void lockedDatabase();
    void lockReleasedWhileWaiting();
    void fullDatabase();
};

void SaveFaultsTest::readOnlyDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("options");
    QTest::newRow("opened read-only") << PumpDatabase::fileName << "QSQLITE_OPEN_READONLY";
    // The option makes SQLite read the name as a URI; without it the whole text would be taken for
    // a file name. The path is relative, so the current folder must be the store's.
    QTest::newRow("file URI with mode=ro") << "file:db.mdb?mode=ro" << "QSQLITE_OPEN_URI";
}

void SaveFaultsTest::readOnlyDatabase()
{
    QFETCH(QString, name);
    QFETCH(QString, options);
    TestStore store;
    QVERIFY(storeOldPump());
    const auto before = PumpRows::everything(store);
    const SimPump newer = PumpEncoder::samplePump(5, 1);
    // As at a program start on a file it may only read.
    TestStore::forgetConnection();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), PumpDatabase::connectionName);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
    }
    {
        PseudoTerminal pty;
        DownloadSession session;
        QVERIFY(downloadPump(session, pty, newer, {QMessageBox::Yes, QMessageBox::Ok}));
        checkSaveFailed(session, QStringLiteral("readonly"));
        if (QTest::currentTestFailed())
            return;
    }
    checkDeleteFailed(QStringLiteral("readonly"));
    if (QTest::currentTestFailed())
        return;
    checkUnchanged(store, before);
    if (QTest::currentTestFailed())
        return;
    {
        // Reading still works.
        PumpDatabase db(TestStore::store());
        db.open();
        bool stored = false;
        QVERIFY(pumpStored(db, code, &stored));
        QVERIFY(stored);
    }

    // Once the file may be written again, the next start saves.
    TestStore::forgetConnection();
    PseudoTerminal pty;
    DownloadSession session;
    QVERIFY(downloadPump(session, pty, newer, {QMessageBox::Yes, QMessageBox::Ok}));
    QVERIFY(session.accepted());
    checkStoredWhole(store, newer);
}

// Another program holds the write lock longer than the save waits.
void SaveFaultsTest::lockedDatabase()
{
    TestStore store;
    QVERIFY(storeOldPump());
    const auto before = PumpRows::everything(store);
    const SimPump newer = PumpEncoder::samplePump(5, 1);
    SeparateConnection holder(store.path());
    QVERIFY(holder.exec(QStringLiteral("BEGIN IMMEDIATE")));

    PseudoTerminal pty;
    DownloadSession session;
    {
        // The save waits out the busy timeout on a thread of its own: the window goes on drawing.
        const EventLoopGaps gaps;
        QVERIFY(downloadPump(session, pty, newer, {QMessageBox::Yes, QMessageBox::Ok}));
        QVERIFY2(gaps.longestMs() < busyTimeoutMs / 2, qPrintable(QString::number(gaps.longestMs())));
    }
    checkSaveFailed(session, QStringLiteral("database is locked"));
    if (QTest::currentTestFailed())
        return;
    checkDeleteFailed(QStringLiteral("database is locked"));
    if (QTest::currentTestFailed())
        return;
    checkUnchanged(store, before);
    if (QTest::currentTestFailed())
        return;

    // Once the other program lets go, the same dialog saves and the pump can be deleted.
    QVERIFY(holder.exec(QStringLiteral("ROLLBACK")));
    QVERIFY(downloadPump(session, pty, newer, {QMessageBox::Yes, QMessageBox::Ok}));
    QVERIFY(session.accepted());
    checkStoredWhole(store, newer);
    DataExplor panel(TestStore::store());
    MessageBoxAnswer yes(QMessageBox::Yes);
    QVERIFY(panel.deletePumpData(code));
    QVERIFY(StoredPumps::rowsByPump(store.path()).isEmpty());
}

// A lock shorter than the busy timeout only delays the save.
void SaveFaultsTest::lockReleasedWhileWaiting()
{
    TestStore store;
    TestStore::createSchema();
    const SimPump pump = PumpEncoder::samplePump(5, 1);
    std::promise<bool> locked;
    std::thread other([&] {
        SeparateConnection holder(store.path());
        locked.set_value(holder.exec(QStringLiteral("BEGIN IMMEDIATE")));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        holder.exec(QStringLiteral("ROLLBACK"));
    });
    const bool holding = locked.get_future().get();
    PumpDatabase db(TestStore::store());
    const bool saved = saveDownload(db, decodedDownload(pump), QStringLiteral("张三"), StoredPump::Absent,
                                    QDateTime::currentDateTime());
    other.join();
    QVERIFY(holding);
    QVERIFY2(saved, qPrintable(db.lastError()));
    checkStoredWhole(store, pump);
}

// SQLite's page limit on the program's own connection stands in for a full disk.
void SaveFaultsTest::fullDatabase()
{
    TestStore store;
    QVERIFY(storeOldPump());
    const auto before = PumpRows::everything(store);
    const SimPump large = PumpEncoder::samplePump(300, 1);
    PumpDatabase db(TestStore::store());
    db.open();
    auto pages = db.query(QStringLiteral("PRAGMA page_count"));
    QVERIFY(pages && pages->next());
    const int used = pages->value(0).toInt();
    pages = db.query(QStringLiteral("PRAGMA max_page_count"));
    QVERIFY(pages && pages->next());
    const qint64 unlimited = pages->value(0).toLongLong();
    pages.reset();
    PseudoTerminal pty;
    DownloadSession session;
    {
        // A pragma takes no bound values; the number comes from the file itself.
        QVERIFY(db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(used + 2)));
        const PageLimitOnEveryConnection limit(used + 2);
        QVERIFY(downloadPump(session, pty, large, {QMessageBox::Yes, QMessageBox::Ok}));
        checkSaveFailed(session, QStringLiteral("database or disk is full"));
        if (QTest::currentTestFailed())
            return;
        checkUnchanged(store, before);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(db.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(unlimited)));
    }
    QVERIFY(downloadPump(session, pty, large, {QMessageBox::Yes, QMessageBox::Ok}));
    QVERIFY(session.accepted());
    checkStoredWhole(store, large);
}

// The tests create widgets, so they need the application object that QTEST_MAIN sets up.
QTEST_MAIN(SaveFaultsTest)
#include "tst_savefaults.moc"
