#pragma once

#include <QByteArray>
#include <QStringList>

// The server's tables for the benchmarks: made through the program's own store, filled through
// COPY (the program's save is measured on its own).
namespace ServerData {

// Creates what is missing through the program's store; false when the server cannot be used.
bool prepare();
// Deletes the pumps' rows from the seven tables and both log tables.
void removePumps(const QStringList &bodyCodes);
// Makes sure the tables hold pumps pumps with recordsPerTable records in each record table
// (codes codeOf(0) onwards); kept between runs, built once.
bool ensureLargeSet(int pumps, int recordsPerTable);
QByteArray codeOf(int pump);

} // namespace ServerData
