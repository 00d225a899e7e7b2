#include "storedbodycodes.h"

#include "pumpdatabase.h"
#include "storebackend.h"
#include "pumpstatements.h"

#include <QSqlQuery>

bool readStoredBodyCodes(PumpDatabase &db, QStringList *codes)
{
    codes->clear();
    const auto query = db.query(PumpStatements::selectStoredBodyCodes(db.backend()));
    if (!query)
        return false;
    while (query->next())
        *codes << query->value(0).toString();
    return true;
}
