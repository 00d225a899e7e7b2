/*
 * Opens an SQLite connection under a random name, so several can exist at once, and runs single
 * statements on it.
 */
#include "separateconnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

SeparateConnection::SeparateConnection(const QString &dbFile) : m_name(QUuid::createUuid().toString())
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(dbFile);
    if (!db.open())
        qWarning() << dbFile << db.lastError().text();
}

SeparateConnection::~SeparateConnection()
{
    // The false keeps a closed connection from being reopened. The temporary handle is gone before
    // removeDatabase, which warns about connections still in use.
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool SeparateConnection::exec(const QString &statement)
{
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    if (query.exec(statement))
        return true;
    qWarning() << statement << query.lastError().text();
    return false;
}
