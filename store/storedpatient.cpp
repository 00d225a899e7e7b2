#include "storedpatient.h"

#include "pumpdatabase.h"
#include "storebackend.h"
#include "pumpstatements.h"

#include <QSqlQuery>

namespace {
// Result columns of PumpStatements::selectPatients().
enum PatientColumn : int { BodyCode, UserName, Sex, Age, DownloadTime };
} // namespace

bool readStoredPatients(PumpDatabase &db, QList<StoredPatient> *patients)
{
    auto query = db.query(db.backend().selectPatients());
    if (!query)
        return false;
    patients->clear();
    while (query->next()) {
        patients->append({query->value(BodyCode).toString(), query->value(UserName).toString(),
                          query->value(Sex).toString(), query->value(Age).toString(),
                          query->value(DownloadTime).toString()});
    }
    return true;
}
