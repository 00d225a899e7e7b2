#include "recordsource.h"

#include "pumptablerows.h"
#include "recordorder.h"

const QList<QStringList> &ReadRecords::rowsOf(const StoredTable &table) const
{
    // The table itself, or one of the same name in another copy of the data.
    const QList<const StoredTable *> tables = m_data.recordTables();
    for (const StoredTable *records : tables)
        if (records == &table)
            return records->rows;
    for (const StoredTable *records : tables)
        if (records->name == table.name)
            return records->rows;
    static const QList<QStringList> none;
    return none;
}

bool ReadRecords::forEachRecord(const StoredTable &table, const Visit &visit, QString *)
{
    for (const QStringList &row : rowsOf(table))
        if (!visit(row))
            return false;
    return true;
}

bool ReadRecords::sortedRecords(const StoredTable &table, const RecordTime::Latest &, QList<QStringList> *rows,
                                QString *)
{
    *rows = rowsOf(table);
    return true;
}

bool StoredRecords::forEachRecord(const StoredTable &table, const Visit &visit, QString *error)
{
    return forEachPumpRow(m_db, {table.name, table.columns}, m_bodyCode, visit, error);
}

bool StoredRecords::sortedRecords(const StoredTable &table, const RecordTime::Latest &latestYear,
                                  QList<QStringList> *rows, QString *error)
{
    rows->clear();
    const bool read = forEachRecord(table, [rows](const QStringList &row) {
        rows->append(row);
        return true;
    }, error);
    if (!read) {
        rows->clear();
        return false;
    }
    sortRecordsByTime(*rows, latestYear.year);
    return true;
}
