#include "downloadlogrows.h"

#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumptables.h"
#include "teststore.h"

QList<DownloadLog::Entry> downloadLogRows()
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<DownloadLog::Entry> entries;
    DownloadLog::read(db, QString(), &entries);
    return entries;
}

QList<QByteArray> downloadLogBytes()
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<QByteArray> all;
    for (const DownloadLog::Entry &entry : downloadLogRows()) {
        QByteArray bytes;
        DownloadLog::rawBytes(db, entry.number, &bytes);
        all << bytes;
    }
    return all;
}

QList<QList<QStringList>> pumpTableRows(const TestStore &store)
{
    QList<QList<QStringList>> tables;
    for (const PumpTables::Table &table : PumpTables::all()) {
        QList<QStringList> rows = store.rows(table.name);
        if (table.name == PumpTables::registration)
            for (QStringList &row : rows)
                row[RegistrationColumn::DownloadTime].clear();
        tables << rows;
    }
    return tables;
}
