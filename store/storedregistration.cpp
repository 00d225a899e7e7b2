#include "storedregistration.h"

#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "storebackend.h"
#include "pumpstatements.h"

#include <QSqlQuery>

bool readNewestRegistration(PumpDatabase &db, const QString &bodyCode, std::optional<StoredRegistration> *registration)
{
    registration->reset();
    const auto query = db.query(PumpStatements::selectRegistration(db.backend()), {bodyCode});
    if (!query)
        return false;
    if (!query->next())
        return true;
    using namespace RegistrationColumn;
    const auto text = [&](int column) { return query->value(column).toString(); };
    *registration = StoredRegistration{text(Sex), text(Height), text(Age), text(Weight), text(DownloadTime), text(UserName)};
    return true;
}

bool changeRegistration(PumpDatabase &db, const QString &bodyCode, const StoredRegistration &fields, int *changed)
{
    return db.exec(PumpStatements::updateRegistration(),
                   {fields.sex, fields.height, fields.age, fields.weight, fields.userName, bodyCode}, changed);
}
