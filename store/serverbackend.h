#pragma once

#include "storebackend.h"

// A PostgreSQL server, shared by the workstations of a clinic.
class ServerBackend : public StoreBackend
{
public:
    explicit ServerBackend(const DatabaseUrl &url);

    QSqlDatabase addConnection(const QString &name) const override;
    ConnectionTry tryConnection() const override;
    QString refusalBeforeOpen(const QSqlDatabase &db) const override;
    QString afterConnect() const override;
    QString unusableText(const QSqlDatabase &db, const QString &reason) const override;
    QString writeProblem() const override;

    QString errorText(const QSqlError &error) const override;
    bool damaged(const QSqlError &error) const override;
    bool sessionLost(QSqlDatabase &db, int answerSeconds) const override;

    QString insertionOrder() const override;
    QString bodyCodeOrder(const QString &column) const override;
    QString selectPatients() const override;
    QString countRecordsPerPump(const QString &table) const override;
    QString selectSchemaNames() const override;
    QString createLogTable(const QString &table) const override;
    QString beginWrite() const override;
    QString lockSchema() const override;
    QString lockPump() const override;
    QString databaseUser() const override;
    bool notifyPumpChange(PumpDatabase &db, const QString &bodyCode) const override;

    bool run(QSqlQuery &query, const QString &statement, const QVariantList &values) const override;
    bool runEach(QSqlQuery &query, const QString &statement, const QList<QVariantList> &rows, int answerSeconds,
                 bool *unanswered) const override;
    bool roundTrips() const override;
    bool runMessage(QSqlDatabase &db, const QString &statements, QSqlError *error) const override;
    bool readDirectly(const QSqlDatabase &db, const QString &statement, const QString &bodyCode, RecordRows *rows,
                      const std::function<bool()> &rowDone, int *handedOn, QString *error) const override;
    bool readSelects(const QSqlDatabase &db, const QList<BoundSelect> &selects, QList<SelectAnswer> *answers,
                     QSqlError *error) const override;

    std::unique_ptr<QObject> watchPumpList(PumpListWatch &watch, PumpDatabase &db) const override;

private:
    DatabaseUrl m_url;
};
