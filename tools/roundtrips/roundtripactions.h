#pragma once

#include "countingproxy.h"

#include <QList>
#include <QString>

// The actions whose round trips are counted, each run once on a database of its own through the
// counting proxy, in an order where each finds what the one before left.
namespace RoundTripActions {

struct Count {
    QString key;  // as in the file of recorded counts
    QString what; // for the reader
    int roundTrips = -1; // -1: the action failed
    double seconds = 0;
    QString error;
};

// Runs every action against the database at url (through proxy; url's port is the proxy's);
// pumploadPath makes the workstation files for the copy.
QList<Count> run(const QString &url, CountingProxy &proxy, const QString &pumploadPath);

} // namespace RoundTripActions
