#pragma once

#include "pumprecords.h"
#include "recordtime.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class PumpDatabase;

// Where a writer takes a pump's record tables from, one table at a time, so that a long history
// is never held whole: the rows of a PumpRecords already read, or the store, read again for
// each pass. A table is named by its (empty) StoredTable in the pump's data.
class RecordSource
{
public:
    using Visit = std::function<bool(const QStringList &row)>;

    virtual ~RecordSource() = default;
    // Hands each record of table to visit in the order read; false when they could not be read
    // (error says why) or visit returned false.
    virtual bool forEachRecord(const StoredTable &table, const Visit &visit, QString *error) = 0;
    // The records of table whole, by date and time as readPumpRecords orders them.
    virtual bool sortedRecords(const StoredTable &table, const RecordTime::Latest &latestYear,
                               QList<QStringList> *rows, QString *error) = 0;
};

// The records of a PumpRecords read whole (and so already by date and time).
class ReadRecords : public RecordSource
{
public:
    explicit ReadRecords(const PumpRecords &data) : m_data(data) {}
    bool forEachRecord(const StoredTable &table, const Visit &visit, QString *error) override;
    bool sortedRecords(const StoredTable &table, const RecordTime::Latest &latestYear, QList<QStringList> *rows,
                       QString *error) override;

private:
    const QList<QStringList> &rowsOf(const StoredTable &table) const;

    const PumpRecords &m_data;
};

// A pump's records in the store, read forward only on each pass.
class StoredRecords : public RecordSource
{
public:
    StoredRecords(PumpDatabase &db, const QString &bodyCode) : m_db(db), m_bodyCode(bodyCode) {}
    bool forEachRecord(const StoredTable &table, const Visit &visit, QString *error) override;
    bool sortedRecords(const StoredTable &table, const RecordTime::Latest &latestYear, QList<QStringList> *rows,
                       QString *error) override;

private:
    PumpDatabase &m_db;
    QString m_bodyCode;
};
