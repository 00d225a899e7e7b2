#pragma once

#include "pumprecords.h"

#include <QString>
#include <QStringList>

// Writes a pump's seven tables into a folder, one CSV file per table.
namespace CsvExport {

// The file of each table, in the order of PumpRecords::tables(): "<body code>_<table>.csv".
QStringList filePaths(const QString &folder, const PumpRecords &data);
// Those of the files that already exist.
QStringList existingFiles(const QString &folder, const PumpRecords &data);
// The files are written whole or not at all, as a set: on any failure no older file is replaced and
// the reason names the file that failed.
bool write(const QString &folder, const PumpRecords &data, QString *error);

} // namespace CsvExport
