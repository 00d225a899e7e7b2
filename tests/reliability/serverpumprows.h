#pragma once

#include <QList>
#include <QString>

// Row counts of one pump on the test server, read on a connection of the test's own that stays
// open, since a sweep of cuts reads them after every run: the pump's rows in each of the seven
// tables, then all rows of each log table (the logs only grow, so a change shows as a difference).
class ServerPumpRows
{
public:
    explicit ServerPumpRows(const QString &bodyCode);
    ~ServerPumpRows();
    ServerPumpRows(const ServerPumpRows &) = delete;
    ServerPumpRows &operator=(const ServerPumpRows &) = delete;

    // Empty when the read failed.
    QList<int> counts();
    // Takes the pump's rows out of the seven tables, bypassing the program.
    bool clearPump();

private:
    QString m_connection;
    QString m_bodyCode;
};

// Compares two readings of counts(): the differences, column by column.
QList<int> countsAdded(const QList<int> &before, const QList<int> &after);
