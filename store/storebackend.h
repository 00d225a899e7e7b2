#pragma once

#include "databaseconnection.h"
#include "databaseurl.h"
#include "severalselects.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class PumpDatabase;
class PumpListWatch;
class QObject;
class QSqlError;
class QSqlQuery;
class RecordRows;

// Everything in which a database file and a database server differ, behind one face: the rest of
// the store asks it and never which kind of database it talks to. A third kind of database is a
// third implementation, made by makeStoreBackend().
class StoreBackend
{
public:
    virtual ~StoreBackend() = default;

    // The connection.
    // Registers (does not open) a connection named name with the options every connection of the
    // program uses: a bounded wait for a busy file or an unreachable server.
    virtual QSqlDatabase addConnection(const QString &name) const = 0;
    // Connects on a connection of its own and disconnects again; creates nothing.
    virtual ConnectionTry tryConnection() const = 0;
    // Why the connection's database may not even be opened (a file that is no database); empty if none.
    virtual QString refusalBeforeOpen(const QSqlDatabase &db) const = 0;
    // Run once after connecting: proves a file is a database, bounds a server's lock waits.
    virtual QString afterConnect() const = 0;
    // The warning for a store that cannot be used, naming it and the reason.
    virtual QString unusableText(const QSqlDatabase &db, const QString &reason) const = 0;
    // Why a save would fail before any is tried (a file this account may not write); empty when
    // it can save. A file its folder's group shares is first made writable to the group.
    virtual QString writeProblem() const = 0;

    // Failures.
    // The user's words for a failed statement or connect.
    virtual QString errorText(const QSqlError &error) const = 0;
    // Whether the failure says the store itself is damaged: nothing more may be written to it.
    virtual bool damaged(const QSqlError &error) const = 0;
    // Whether the connection's session is gone (a restart, a dropped network), so that a read may
    // be run again on a new one and a COMMIT's lost answer must be looked up.
    // A server's probe waits answerSeconds for its answer.
    virtual bool sessionLost(QSqlDatabase &db, int answerSeconds) const = 0;

    // Statement forms.
    // The order rows were stored in, as an expression of a select on one table.
    virtual QString insertionOrder() const = 0;
    // column in byte order of its text.
    virtual QString bodyCodeOrder(const QString &column) const = 0;
    // One row per pump with a parameters row: body code, user name, sex, age, newest download time.
    virtual QString selectPatients() const = 0;
    // Body code and record count of every pump in one record table, in body-code order.
    virtual QString countRecordsPerPump(const QString &table) const = 0;
    // Names of the tables and indexes present, and the log columns this session may write.
    virtual QString selectSchemaNames() const = 0;
    virtual QString createLogTable(const QString &table) const = 0;
    virtual QString beginWrite() const = 0;
    // Held until the transaction ends: programs creating the tables at once take turns. Empty
    // where the write lock covers it.
    virtual QString lockSchema() const = 0;
    // Held until the transaction ends; one bound value: body code. Empty where the write lock covers it.
    virtual QString lockPump() const = 0;
    // The operation log's 数据库用户 as an SQL expression.
    virtual QString databaseUser() const = 0;
    // Tells the other workstations, when the open transaction commits, that the pump changed.
    virtual bool notifyPumpChange(PumpDatabase &db, const QString &bodyCode) const = 0;

    // Running statements.
    // Runs statement once with values for its placeholders in order (see storedvalue.h).
    virtual bool run(QSqlQuery &query, const QString &statement, const QVariantList &values) const = 0;
    // Runs statement once per row; stops at the first failure. *unanswered: a statement was given
    // up, its answer not come within answerSeconds.
    virtual bool runEach(QSqlQuery &query, const QString &statement, const QList<QVariantList> &rows,
                         int answerSeconds, bool *unanswered) const = 0;
    // Whether statements are worth sending together: each message to a server is a round trip,
    // while a file has none to save.
    virtual bool roundTrips() const = 0;
    // Several statements, separated by ";", run as one message; the failure of any of them fails
    // it, with error saying why, and none after it runs.
    virtual bool runMessage(QSqlDatabase &db, const QString &statements, QSqlError *error) const = 0;
    // Reads the rows of a select with one bound value (the body code) past the SQL driver where
    // that is much faster; false where it cannot, and the driver reads them. rowDone, when given,
    // runs after each whole row (false stops the read) and *handedOn counts the rows handed on;
    // when a read fails after some, *error says why, for those rows cannot be read again.
    virtual bool readDirectly(const QSqlDatabase &db, const QString &statement, const QString &bodyCode,
                              RecordRows *rows, const std::function<bool()> &rowDone, int *handedOn,
                              QString *error) const = 0;
    // Runs every select and gives each one's answer, in order: on a server in one message (one round
    // trip), on a file one after another. When one fails, *error says why and *answers holds only
    // the answers before it (none of the selects after it ran).
    virtual bool readSelects(const QSqlDatabase &db, const QList<BoundSelect> &selects, QList<SelectAnswer> *answers,
                             QSqlError *error) const = 0;

    // Starts telling watch (until the result is gone) when another workstation or instance may have changed the pump list.
    virtual std::unique_ptr<QObject> watchPumpList(PumpListWatch &watch, PumpDatabase &db) const = 0;
};

std::unique_ptr<StoreBackend> makeStoreBackend(const DatabaseUrl &url);
