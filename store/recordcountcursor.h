#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class PumpDatabase;
class QSqlQuery;

// Every pump's record count in one record table, taken a few pumps at a time, so that a large
// store is counted in slices between which the window stays live.
class RecordCountCursor
{
public:
    using Counts = QList<QPair<QString, int>>; // body code, records

    RecordCountCursor();
    ~RecordCountCursor();

    // Starts on table; false when the select fails (db.lastError() says why).
    bool start(PumpDatabase &db, const QString &table);
    bool isActive() const;
    void stop();
    // The next pumps, at most max of them. Fewer: the table is done, or reading failed part way
    // (*error then says why); either way the cursor is no longer active.
    Counts next(int max, QString *error);

private:
    std::unique_ptr<QSqlQuery> m_query;
};
