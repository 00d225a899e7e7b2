#pragma once

#include "pumpdatabase.h"
#include "recordcountcursor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class PumpStore;

// Counts every pump's records in the four record tables a slice at a time from the event loop,
// so a large store never holds the window still while the counts come in.
class RecordCountReader : public QObject
{
    Q_OBJECT
public:
    using Counts = RecordCountCursor::Counts; // body code, records

    // Pumps read per slice: a few milliseconds of work on an indexed table.
    static constexpr int pumpsPerSlice = 500;

    explicit RecordCountReader(std::shared_ptr<PumpStore> store, QObject *parent = nullptr);
    ~RecordCountReader() override;

    // Starts with the first table; the signals follow from the event loop.
    void start();

signals:
    // Counts of pumps with records in table (an index into PatientColumn::countedTables()).
    void countsRead(int table, const RecordCountReader::Counts &counts);
    // Every pump with records in table has been reported; the others have none.
    void tableDone(int table);
    void finished();
    void failed(const QString &error);

private:
    void readSlice();

    PumpDatabase m_db;
    RecordCountCursor m_cursor;
    int m_table = 0;
};
