#pragma once

#include "downloadlog.h"

#include <QString>
#include <QStringList>

// How the download history lists its rows.
namespace HistoryRows {

QStringList columnTitles();
// One row's cells, in the order of the titles.
QStringList cells(const DownloadLog::Entry &entry);
// A file name for the row's exported bytes: body code and start time.
QString exportFileName(const DownloadLog::Entry &entry);

} // namespace HistoryRows
