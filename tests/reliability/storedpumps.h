#pragma once

#include "downloadeddata.h"
#include "pumpencoder.h"

#include <QList>
#include <QMap>
#include <QString>

// What a pump's download implies for the seven tables, and what a database file holds.
namespace StoredPumps {

// One row count per table, in the order of PumpTables::all().
using RowCounts = QList<int>;

// The rows a complete save of the pump leaves, taken from the encoder's pump, not the decoder.
RowCounts expectedRows(const SimPump &pump);
// Two downloads of one sample pump where the second kept the first's records: one row in each
// per-pump table and each record once. Sample pumps of one seed share their first records, so
// the records of both are as many as the larger download's.
RowCounts bothDownloads(const RowCounts &first, const RowCounts &second);
QString bodyCode(const SimPump &pump);

// "code: 1 1 1 3 3 3 3" for a failure message.
QString describe(const QString &bodyCode, const RowCounts &counts);

// The row counts a pump may end with after saves of these downloads in any order and overlap:
// each save's download alone (it overwrote) or merged with what was there (it found the pump
// absent before another save stored it).
QList<RowCounts> allowedOutcomes(const QList<RowCounts> &downloads);

// Row counts per body code over the seven tables, read on a separate connection (the server's
// tables when the tests run on one).
// Opening the file first rolls back what a killed writer left in its journal; a missing table
// counts as empty.
QMap<QString, RowCounts> rowsByPump(const QString &dbFile);
// The text of PRAGMA integrity_check ("ok" for a sound file).
QString integrity(const QString &dbFile);

} // namespace StoredPumps
