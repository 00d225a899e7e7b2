/*
 * Runs the patient select and copies each result row into a PatientRow by column position, so the
 * enum below must keep the order of the statement's columns.
 */
#include "patientquery.h"

#include "pumpdatabase.h"
#include "pumpstatements.h"

#include <QSqlQuery>

#include <memory>

namespace {
// Result columns of PumpStatements::selectPatients(PumpDatabase::backend()).
enum PatientColumn : int { BodyCode, UserName, Sex, Age, DownloadTime };
} // namespace

bool readPatients(PumpDatabase &db, QList<PatientRow> *rows)
{
    auto query = db.query(PumpStatements::selectPatients(PumpDatabase::backend()));
    if (!query)
        return false;
    // Cleared only once the query has run, so a refusal leaves the caller's list untouched.
    rows->clear();
    while (query->next()) {
        rows->append({query->value(BodyCode).toString(), query->value(UserName).toString(),
                      query->value(Sex).toString(), query->value(Age).toString(),
                      query->value(DownloadTime).toString()});
    }
    return true;
}
