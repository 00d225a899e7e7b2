/*
 * Walks the counted tables one after the other, each readSlice call doing a part and posting the
 * next through a zero timer. Between calls m_table says which table is being read, and m_query,
 * kept open, where reading stands in it. A failure ends the run without finished().
 */
#include "recordcountreader.h"

#include "patientcolumns.h"
#include "pumpstatements.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

RecordCountReader::RecordCountReader(QObject *parent) : QObject(parent)
{
    m_db.open();
}

RecordCountReader::~RecordCountReader() = default;

void RecordCountReader::start()
{
    m_table = 0;
    m_query.reset();
    QTimer::singleShot(0, this, &RecordCountReader::readSlice);
}

void RecordCountReader::readSlice()
{
    const QStringList &tables = PatientColumn::countedTables();
    if (!m_query) {
        m_query = m_db.query(PumpStatements::countRecordsPerPump(tables.at(m_table), PumpDatabase::backend()));
        if (!m_query) {
            emit failed(m_db.lastError());
            return;
        }
    }
    Counts counts;
    // The size is tested first, so a full slice does not step onto a row it would then lose. 1200
    // pumps come as 500, 500 and 200; with exactly 500, a second slice finds nothing and ends the
    // table.
    while (counts.size() < pumpsPerSlice && m_query->next())
        counts.append({m_query->value(0).toString(), m_query->value(1).toInt()});
    if (!counts.isEmpty())
        emit countsRead(m_table, counts);
    if (counts.size() == pumpsPerSlice) {
        QTimer::singleShot(0, this, &RecordCountReader::readSlice);
        return;
    }
    // Stepping stopped early: either the table is done or reading failed part way.
    const QString error = m_query->lastError().isValid() ? m_query->lastError().text() : QString();
    m_query.reset();
    if (!error.isEmpty()) {
        emit failed(error);
        return;
    }
    emit tableDone(m_table);
    if (++m_table < tables.size())
        QTimer::singleShot(0, this, &RecordCountReader::readSlice);
    else
        emit finished();
}
