#pragma once

#include "pumpreportdata.h"

#include <QByteArray>
#include <QString>

// Tables as CSV text (RFC 4180): UTF-8 with a byte-order mark so that spreadsheet programs
// show the Chinese, CRLF line ends, a header row with the column names, values as stored.
namespace CsvText {

// A field quoted when it holds a comma, a quote, a line break or surrounding spaces; quotes doubled.
QString field(const QString &value);
QByteArray table(const StoredTable &table);

} // namespace CsvText
