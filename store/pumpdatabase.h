#pragma once

#include "databaseurl.h"
#include "severalselects.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class PumpStore;
class QSqlQuery;
class StoreBackend;

// A handle on a store's shared connection ("db" on the program's thread): the database the store
// was made for, the file db.mdb in the working directory unless the chosen URL names another file
// or a PostgreSQL server. The connection is registered by the first open() and stays for the
// program's life.
class PumpDatabase
{
public:
    static const QString connectionName;
    static const QString fileName;

    // A handle on store, kept for the handle's life.
    explicit PumpDatabase(std::shared_ptr<PumpStore> store);

    // The store this handle works on, and how its kind of database does things.
    PumpStore &store() const;
    const std::shared_ptr<PumpStore> &sharedStore() const;
    const StoreBackend &backend() const;
    // Whether the download log of the open database keeps each download's time zone and clock offset.
    bool timeZoneKept() const;

    // Registers the connection on first use and takes a handle to it; does not connect.
    void open();

    // Runs a select; null on failure.
    std::unique_ptr<QSqlQuery> query(const QString &statement, const QVariantList &values = {});
    // Runs several selects and gives each one's answer in order; on a server all of them in one
    // round trip. All or nothing: false when any fails, lastError() saying why.
    bool querySeveral(const QList<BoundSelect> &selects, QList<SelectAnswer> *answers);
    // Runs a statement once; rowsAffected, when given, receives the changed row count.
    bool exec(const QString &statement, const QVariantList &values = {}, int *rowsAffected = nullptr);
    // Runs one statement once per row of values (on a server, in batches); stops at the first failure.
    bool execEach(const QString &statement, const QList<QVariantList> &rows);

    // Runs work inside one write transaction; commits only when work returns true.
    // On failure the database is left as it was and lastError() says why. With a body code, writers
    // of that pump wait for each other while writers of other pumps go ahead (on the server; a
    // file has one writer at a time anyway). A pump's change is logged: it refuses when the
    // operation log is missing. When the session is lost with the COMMIT's answer, a new session
    // looks for the change's id in the operation log: found, the change is saved and this succeeds.
    bool inTransaction(const std::function<bool()> &work, const QString &bodyCode = {});
    // The same for a change whose first read, under the pump's lock, decides what it writes (is the
    // pump there yet?): on a server that read goes in one message with the BEGIN and the lock, and
    // work gets its answer.
    bool inTransactionAfterRead(const BoundSelect &read, const std::function<bool(const SelectAnswer &)> &work,
                                const QString &bodyCode);
    // Told once a held COMMIT is answered: whether the change is saved; when not, lastError() and
    // outcomeUnknown() say why, as after inTransaction.
    using CommitSettled = std::function<void(bool saved)>;
    // The same for one of several changes in a row. On a server its COMMIT is held, to go in one
    // message with the next such change's BEGIN, lock and read (a round trip less each), or alone
    // in commitHeld(), which must come before anything else is run on the handle. True with
    // commitIsHeld() says the work is done and its writes are in; settled is told the rest later.
    // Otherwise the change ended as inTransactionAfterRead's and settled is never told. A held
    // COMMIT that fails or whose answer is lost stops the next change before it begins.
    bool inTransactionAfterRead(const BoundSelect &read, const std::function<bool(const SelectAnswer &)> &work,
                                const QString &bodyCode, const CommitSettled &settled);
    bool commitIsHeld() const;
    // Sends a held COMMIT alone and tells its settled; true when it saved or none was held.
    bool commitHeld();

    // The id of the change the open transaction makes, taken for its operation log line: from then
    // a lost COMMIT's answer is settled by looking it up. Empty outside a pump's transaction or
    // where the log cannot keep it.
    QString takeChangeId();
    // Whether the last transaction's outcome is unknown: the session was lost with the COMMIT's
    // answer and the change could not be looked up since. lastError() then says so.
    bool outcomeUnknown() const;
    // What a successful change tells the user: success, followed, when the COMMIT's answer was
    // lost and the change then found saved, by a line saying so.
    QString successText(const QString &success) const;
    // What a failed change tells the user: "failed：" and the reason, or, when nobody can know
    // whether it was saved, only the reason, which says so.
    QString failureText(const QString &failed) const;

    // Fails, saying so, when table (a log table) is missing and could not be created.
    bool requireTable(const QString &table);

    // Fails work for a reason the database does not know (a row found missing or damaged): the
    // transaction rolls back and lastError() says reason. Always false.
    bool refuse(const QString &reason);

    // The database's text for the last failure of this handle.
    QString lastError() const;
    // Registers, connects and creates what is missing; empty when the store can be used, otherwise
    // a warning for the user naming the file and the cause.
    QString unusableReason();

    QSqlDatabase handle() const;

private:
    // Connects if not connected yet; creates missing tables and indexes on the first connect.
    bool ensureOpen();
    // Whether a write may wait for the change's next message (PendingWrites): inside a server's
    // change, when its answer is not looked at.
    bool writesWait() const;
    // Sends the writes held, followed by last, as one message; true when there was nothing to send.
    bool sendPending(const QString &last = {});
    // The selects read together once, any failure among them caught.
    bool readSelectsBounded(const QList<BoundSelect> &selects, QList<SelectAnswer> *answers);
    // Several statements as one message to the server, any failure among them caught.
    bool runMessage(const QString &statements);
    bool fail(const QString &error);
    // What the user is told of a statement given up, its answer not come in time.
    QString unansweredText() const;
    // unanswered: the statement was given up, its answer not come in time.
    bool failed(std::unique_ptr<QSqlQuery> query, bool unanswered = false);
    // After a failure outside a transaction: true when the server's session was gone (a restart,
    // a dropped network) and a new one is open, so the statement may be run again.
    bool reconnectedAfterLoss();
    // On a server: whether the session is gone.
    bool sessionLost();
    bool settleLostCommit(const QString &changeId);
    // After the COMMIT of a change whose work was done: saved, looked up when its answer was lost
    // with the session, or rolled back.
    bool afterCommit(bool committed, const QString &changeId);
    // Rolls the open change back (unless the session and it are gone); false, error kept.
    bool rolledBack(const QString &error);
    // Ends the held change, its COMMIT answered (committed) or not, and tells its settled. True when saved.
    bool settleHeld(bool committed);
    // inTransaction's own, firstRead (when given) answered into *firstAnswer before work runs; the
    // COMMIT held when holdCommit is given and it can go with the next change's BEGIN.
    bool runChange(const std::function<bool()> &work, const QString &bodyCode, const BoundSelect *firstRead,
                   SelectAnswer *firstAnswer, const CommitSettled *holdCommit);

    // A change whose work is done, its COMMIT not sent yet.
    struct HeldCommit {
        QString changeId;
        CommitSettled settled;
    };

    std::shared_ptr<PumpStore> m_store;
    QSqlDatabase m_db;
    QString m_error;
    QString m_changeId;
    bool m_changeIdTaken = false;
    bool m_outcomeUnknown = false;
    bool m_foundAfterLoss = false;
    QList<std::shared_ptr<QSqlQuery>> m_failedInTransaction;
    std::optional<HeldCommit> m_heldCommit;
};
