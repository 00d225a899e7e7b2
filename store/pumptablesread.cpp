#include "pumptablesread.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstored.h"
#include "pumptablerows.h"
#include "recordrowsread.h"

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

} // namespace

bool readPumpTables(PumpDatabase &db, const PumpTablesQuestion &question, PumpTablesAnswer *answer, QString *error)
{
    *answer = PumpTablesAnswer();
    bool withLog = question.savedDownloads > 0;
    if (withLog && !db.requireTable(LogTables::downloads)) {
        answer->downloadsUnread = db.lastError();
        withLog = false;
    }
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
