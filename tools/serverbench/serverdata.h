#pragma once

#include "databaseurl.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

class PumpStore;

// The server's tables for the benchmarks: made through the program's own store, filled through
// COPY (the program's save is measured on its own).
namespace ServerData {

// The server PUMP_BENCH_DATABASE names (default: libpq's PG* variables).
DatabaseUrlParse benchDatabase();
// A store of that server, its shared connection registered anew: each benchmark's own.
std::shared_ptr<PumpStore> freshStore();
// Creates what is missing through store; false when the server cannot be used.
bool prepare(const std::shared_ptr<PumpStore> &store);
// Deletes the pumps' rows from the seven tables and both log tables.
void removePumps(const std::shared_ptr<PumpStore> &store, const QStringList &bodyCodes);
// Makes sure the tables hold pumps pumps with recordsPerTable records in each record table
// (codes codeOf(0) onwards); kept between runs, built once.
bool ensureLargeSet(const std::shared_ptr<PumpStore> &store, int pumps, int recordsPerTable);
QByteArray codeOf(int pump);

} // namespace ServerData
