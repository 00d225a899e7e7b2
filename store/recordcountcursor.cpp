#include "recordcountcursor.h"

#include "pumpdatabase.h"
#include "storebackend.h"
#include "pumpstatements.h"

#include <QSqlError>
#include <QSqlQuery>

RecordCountCursor::RecordCountCursor() = default;
RecordCountCursor::~RecordCountCursor() = default;

bool RecordCountCursor::start(PumpDatabase &db, const QString &table)
{
    m_query = db.query(db.backend().countRecordsPerPump(table));
    return m_query != nullptr;
}

bool RecordCountCursor::isActive() const
{
    return m_query != nullptr;
}

void RecordCountCursor::stop()
{
    m_query.reset();
}

RecordCountCursor::Counts RecordCountCursor::next(int max, QString *error)
{
    Counts counts;
    error->clear();
    if (!m_query)
        return counts;
    while (counts.size() < max && m_query->next())
        counts.append({m_query->value(0).toString(), m_query->value(1).toInt()});
    if (counts.size() < max) {
        if (m_query->lastError().isValid())
            *error = m_query->lastError().text();
        m_query.reset();
    }
    return counts;
}
