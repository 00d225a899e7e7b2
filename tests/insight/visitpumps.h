#pragma once

#include "pumpencoder.h"

#include <QDate>
#include <QList>
#include <QString>

class PumpDatabase;

namespace VisitPumps {

inline constexpr int keptDays = 28; // records a download carries, in days before it

// A pump as downloaded at 10:30 on day: the keptDays days before it hold a daily total each,
// three boluses a day (two on even days) and a fill every third day (primed twice), the
// download day itself its morning records only. seed varies the amounts.
SimPump downloadedOn(const QDate &day, int seed = 1);

// Saves each download with its log row, as the program does, and returns the body code (empty on
// failure: db.lastError() says why).
QString store(PumpDatabase &db, const QList<SimPump> &downloads);

// A pump downloaded three times, 30 days apart, its bolus limit changed before the second and a
// basal period before the third; stored oldest first.
QList<SimPump> threeVisits(const QDate &lastDay);

// Those three downloads stored in the test's TestStore through a connection of its own;
// the body code, or empty with *error saying why.
QString storeThreeVisits(const QDate &lastDay, QString *error);

} // namespace VisitPumps
