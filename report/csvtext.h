#pragma once

#include "pumprecords.h"
#include "recordtime.h"

#include <QByteArray>
#include <QString>

// Tables as CSV text (RFC 4180): UTF-8 with a byte-order mark so that spreadsheet programs
// show the Chinese, CRLF line ends, a header row with the column names (a number's with its
// unit), values as stored. Record tables add the date and the moment in the form the user reads.
namespace CsvText {

inline const QString dateColumn = QStringLiteral("日期（公历）");
inline const QString momentColumn = QStringLiteral("日期时间（公历）");

// A field quoted when it holds a comma, a quote, a line break or surrounding spaces; quotes
// doubled. A text a spreadsheet would run as a formula (=, +, -, @, a tab or a carriage return
// first, and no number) gets a leading apostrophe.
QString field(const QString &value);
// Records' dates and times are read with the year of the newest download (PumpRecords::latestYear).
QByteArray table(const StoredTable &table, const RecordTime::Latest &latestYear);

} // namespace CsvText
