#include "databaseconnection.h"

#include "storebackend.h"
#include "storeerrortext.h"

#include <QSqlError>
#include <QSqlQuery>

QSqlDatabase addDatabaseConnection(const DatabaseUrl &url, const QString &name)
{
    return makeStoreBackend(url)->addConnection(name);
}

ConnectionTry tryConnection(const DatabaseUrl &url)
{
    return makeStoreBackend(url)->tryConnection();
}

QString probeConnection(QSqlDatabase &db, const QString &firstStatement, const QString &cause)
{
    if (!db.open())
        return storeErrorText(db.lastError(), cause);
    // A file opens even when it holds no database; the first statement tells.
    QSqlQuery probe(db);
    if (!probe.exec(firstStatement))
        return storeErrorText(probe.lastError(), cause);
    return {};
}
