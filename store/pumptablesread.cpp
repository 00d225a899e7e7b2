#include "pumptablesread.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstored.h"
#include "pumptablerows.h"
#include "recordrowsread.h"
#include "storebackend.h"

namespace {

bool readTogether(PumpDatabase &db, const PumpTablesQuestion &question, bool withLog, PumpTablesAnswer *answer,
                  QString *error)
{
    QList<BoundSelect> selects{pumpStoredSelect(question.bodyCode)};
    for (const PumpTables::Table &table : question.tables)
        selects.append({storedTableSelect(table.name, db.backend()), {question.bodyCode}});
    if (withLog)
        selects.append(DownloadLog::savedDownloadsSelect(question.bodyCode, question.savedDownloads));
    QList<SelectAnswer> answers;
    if (!db.querySeveral(selects, &answers) || !storedIn(answers.first(), &answer->stored)) {
        *error = db.lastError();
        return false;
    }
    answer->tables.clear();
    for (qsizetype i = 0; i < question.tables.size(); ++i) {
        answer->tables.append(QList<QStringList>());
        if (!pumpTableRows(question.tables.at(i), answers.at(i + 1), &answer->tables.last(), error))
            return false;
    }
    answer->savedDownloads = withLog ? DownloadLog::savedDownloadsIn(answers.last()) : QList<DownloadLog::Entry>();
    return true;
}

// One select after another, the tables stepped through SQLite itself on a file (faster there than
// the driver's read).
bool readByParts(PumpDatabase &db, const PumpTablesQuestion &question, bool withLog, PumpTablesAnswer *answer,
                 QString *error)
{
    if (!pumpStored(db, question.bodyCode, &answer->stored)) {
        *error = db.lastError();
        return false;
    }
    for (const PumpTables::Table &table : question.tables) {
        answer->tables.append(QList<QStringList>());
        QList<QStringList> &rows = answer->tables.last();
        const auto keep = [&rows](const QStringList &row) {
            rows << row;
            return true;
        };
        if (!forEachPumpRow(db, table, question.bodyCode, keep, error))
            return false;
    }
    if (withLog && !DownloadLog::savedDownloads(db, question.bodyCode, question.savedDownloads, &answer->savedDownloads))
        answer->downloadsUnread = db.lastError();
    return true;
}

} // namespace

bool readPumpTables(PumpDatabase &db, const PumpTablesQuestion &question, PumpTablesAnswer *answer, QString *error)
{
    *answer = PumpTablesAnswer();
    bool withLog = question.savedDownloads > 0;
    if (withLog && !db.requireTable(LogTables::downloads)) {
        answer->downloadsUnread = db.lastError();
        withLog = false;
    }
    if (!db.backend().roundTrips())
        return readByParts(db, question, withLog, answer, error);
    if (readTogether(db, question, withLog, answer, error))
        return true;
    if (!withLog)
        return false;
    // A log this account may not read leaves the pump's own tables readable.
    const QString logError = *error;
    if (!readTogether(db, question, false, answer, error))
        return false;
    answer->downloadsUnread = logError;
    return true;
}
