#include "shownpumpread.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "recordrowsread.h"
#include "storebackend.h"
#include "storedsettings.h"

namespace {

std::optional<QVariantList> firstRowOf(const SelectAnswer &answer)
{
    if (answer.rows.isEmpty())
        return std::nullopt;
    return answer.rows.first();
}

// One part after another, as each is read alone (a file's own way: its record rows are stepped
// through SQLite).
void readByParts(PumpDatabase &db, const QString &bodyCode, const QStringList &recordTables, int savedDownloads,
                 ShownPumpRows *rows)
{
    *rows = ShownPumpRows();
    for (const QString &table : recordTables)
        readRecordRows(db, table, bodyCode, &rows->records[table]);
    rows->parametersRead = readStoredParameters(db, bodyCode, &rows->parameters);
    rows->basalRatesRead = readStoredBasalRates(db, bodyCode, &rows->basalRates);
    rows->downloadsRead = DownloadLog::savedDownloads(db, bodyCode, savedDownloads, &rows->savedDownloads);
    if (!rows->downloadsRead)
        rows->downloadsError = db.lastError();
}

bool readTogether(PumpDatabase &db, const QString &bodyCode, const QStringList &recordTables, int savedDownloads,
                  ShownPumpRows *rows)
{
    if (!db.requireTable(LogTables::downloads))
        return false;
    QList<BoundSelect> selects;
    for (const QString &table : recordTables)
        selects.append({PumpStatements::selectInRowOrder(table, db.backend()), {bodyCode}});
    selects.append({PumpStatements::selectParameters(), {bodyCode}});
    selects.append({PumpStatements::selectBasalRates(), {bodyCode}});
    selects.append(DownloadLog::savedDownloadsSelect(bodyCode, savedDownloads));
    QList<SelectAnswer> answers;
    if (!db.querySeveral(selects, &answers))
        return false;
    *rows = ShownPumpRows();
    qsizetype next = 0;
    for (const QString &table : recordTables)
        rows->records.insert(table, recordRowsOf(answers.at(next++)));
    rows->parametersRead = true;
    rows->parameters = firstRowOf(answers.at(next++));
    rows->basalRatesRead = true;
    rows->basalRates = firstRowOf(answers.at(next++));
    rows->downloadsRead = true;
    rows->savedDownloads = DownloadLog::savedDownloadsIn(answers.at(next));
    return true;
}

} // namespace

void readShownPump(PumpDatabase &db, const QString &bodyCode, const QStringList &recordTables, int savedDownloads,
                   ShownPumpRows *rows)
{
    if (db.backend().roundTrips() && readTogether(db, bodyCode, recordTables, savedDownloads, rows))
        return;
    readByParts(db, bodyCode, recordTables, savedDownloads, rows);
}
