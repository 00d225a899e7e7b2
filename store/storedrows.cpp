#include "storedrows.h"

#include "pumpdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

bool readPumpRows(PumpDatabase &db, const QString &statement, const QString &bodyCode, QList<QVariantList> *rows)
{
    rows->clear();
    const auto query = db.query(statement, {bodyCode});
    if (!query)
        return false;
    while (query->next()) {
        QVariantList row;
        for (int column = 0; column < query->record().count(); ++column)
            row << query->value(column);
        *rows << row;
    }
    return true;
}
