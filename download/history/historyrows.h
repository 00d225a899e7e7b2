#pragma once

#include "downloadlog.h"

#include <QString>
#include <QStringList>

// How the download history lists its rows.
namespace HistoryRows {

QStringList columnTitles();
// One row's cells, in the order of the titles. otherPump: the row's bytes decode to another
// pump's body code than the row names, so the row speaks for no download of its pump.
QStringList cells(const DownloadLog::Entry &entry, bool otherPump = false);
// A file name for the row's exported bytes: body code and start time.
QString exportFileName(const DownloadLog::Entry &entry);

} // namespace HistoryRows
