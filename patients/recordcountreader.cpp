#include "recordcountreader.h"

#include "patientcolumns.h"

#include <QTimer>

RecordCountReader::RecordCountReader(std::shared_ptr<PumpStore> store, QObject *parent) : QObject(parent), m_db(std::move(store))
{
    m_db.open();
}

RecordCountReader::~RecordCountReader() = default;

void RecordCountReader::start()
{
    m_table = 0;
    m_cursor.stop();
    QTimer::singleShot(0, this, &RecordCountReader::readSlice);
}

void RecordCountReader::readSlice()
{
    const QStringList &tables = PatientColumn::countedTables();
    if (!m_cursor.isActive() && !m_cursor.start(m_db, tables.at(m_table))) {
        emit failed(m_db.lastError());
        return;
    }
    QString error;
    const Counts counts = m_cursor.next(pumpsPerSlice, &error);
    if (!counts.isEmpty())
        emit countsRead(m_table, counts);
    if (counts.size() == pumpsPerSlice) {
        QTimer::singleShot(0, this, &RecordCountReader::readSlice);
        return;
    }
    // Stepping stopped early: either the table is done or reading failed part way.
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
