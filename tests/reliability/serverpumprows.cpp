#include "serverpumprows.h"

#include "logtables.h"
#include "pumptables.h"
#include "teststore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

ServerPumpRows::ServerPumpRows(const QString &bodyCode)
    : m_connection(QUuid::createUuid().toString()), m_bodyCode(bodyCode)
{
    QSqlDatabase db = TestStore::addSeparateConnection({}, m_connection);
    db.open();
}

ServerPumpRows::~ServerPumpRows()
{
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QList<int> ServerPumpRows::counts()
{
    QStringList parts;
    QVariantList values;
    for (const PumpTables::Table &table : PumpTables::all()) {
        parts << QStringLiteral("(select count(*) from %1 where 机身码 = ?)").arg(table.name);
        values << m_bodyCode;
    }
    for (const QString &table : LogTables::all())
        parts << QStringLiteral("(select count(*) from %1)").arg(table);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("select ") + parts.join(QStringLiteral(", ")));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next())
        return {};
    QList<int> counts;
    for (qsizetype i = 0; i < parts.size(); ++i)
        counts << query.value(int(i)).toInt();
    return counts;
}

bool ServerPumpRows::clearPump()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    if (!db.transaction())
        return false;
    for (const PumpTables::Table &table : PumpTables::all()) {
        query.prepare(QStringLiteral("delete from %1 where 机身码 = ?").arg(table.name));
        query.addBindValue(m_bodyCode);
        if (!query.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

QList<int> countsAdded(const QList<int> &before, const QList<int> &after)
{
    QList<int> added;
    for (qsizetype i = 0; i < after.size(); ++i)
        added << after.at(i) - before.value(i);
    return added;
}
