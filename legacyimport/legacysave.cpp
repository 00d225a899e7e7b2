#include "legacysave.h"

#include "downloadsave.h"
#include "legacypreview.h"
#include "operationlog.h"
#include "pumpdatabase.h"
#include "pumpstored.h"
#include "pumptables.h"
#include "recordsnotstored.h"
#include "storedrecords.h"
#include "storedregistration.h"

#include <numeric>

namespace {

bool insertIfAny(PumpDatabase &db, const QString &table, const QVariantList &row)
{
    return row.isEmpty() || insertPumpRow(db, table, row);
}

} // namespace

LegacySaved saveLegacyPump(PumpDatabase &db, const LegacyPumpRows &rows, const QString &fileName)
{
    db.open();
    LegacySaved saved;
    bool nothingNew = false;
    bool stored = false;
    const QStringList &tables = LegacyPreview::recordTables();
    const bool done = db.inTransaction([&] {
        saved.recordsAdded = QList<int>(tables.size(), 0);
        if (!pumpStored(db, rows.bodyCode, &stored))
            return false;
        std::optional<StoredRegistration> registration;
        if (stored && !readNewestRegistration(db, rows.bodyCode, &registration))
            return false;
        const bool addRegistration = !rows.registration.isEmpty() && !registration;
        QList<QList<QVariantList>> added;
        for (int index = 0; index < tables.size(); ++index) {
            QList<QVariantList> records = rows.records.value(index);
            if (stored) {
                QList<QVariantList> storedRecords;
                if (!readStoredRecords(db, tables.at(index), rows.bodyCode, &storedRecords))
                    return false;
                records = recordsNotStored(records, storedRecords);
            }
            saved.recordsAdded[index] = int(records.size());
            added << records;
        }
        const int recordCount = std::accumulate(saved.recordsAdded.cbegin(), saved.recordsAdded.cend(), 0);
        if (stored && !addRegistration && recordCount == 0) {
            nothingNew = true;
            return false;
        }
        if (!stored && !(insertIfAny(db, PumpTables::parameters, rows.parameters)
                         && insertIfAny(db, PumpTables::basalRates, rows.basalRates)))
            return false;
        if (addRegistration && !insertIfAny(db, PumpTables::registration, rows.registration))
            return false;
        for (int index = 0; index < tables.size(); ++index)
            if (!insertPumpRows(db, tables.at(index), added.at(index)))
                return false;
        return OperationLog::append(db, OperationLog::Operation::LegacyImport, rows.bodyCode,
                                    QStringLiteral("文件：%1；使用者：%2；新增记录 %3 条")
                                        .arg(fileName, rows.userName)
                                        .arg(recordCount));
    }, rows.bodyCode);
    if (nothingNew) {
        saved.result = LegacySaved::Result::Unchanged;
        saved.recordsAdded = QList<int>(tables.size(), 0);
    } else if (done) {
        saved.result = stored ? LegacySaved::Result::Merged : LegacySaved::Result::Added;
    } else {
        saved.error = db.lastError();
        saved.recordsAdded = QList<int>(tables.size(), 0);
    }
    return saved;
}
