#pragma once

#include "pumprecords.h"
#include "rangerequest.h"

#include <QString>

class RecordSource;

// Writes a pump's workbook: a 概览 sheet with the figures, then one sheet per table.
namespace XlsxExport {

// "表格_<body code>.xlsx", the name offered for a pump's workbook.
QString suggestedFileName(const QString &bodyCode);
// The file is written whole or not at all: it appears under its name only once the library has
// finished it; on failure an existing file is left as it was and error says why, for the user.
// Its 概览 covers range, as the report's pages do.
bool write(const QString &path, const PumpRecords &data, QString *error, const RangeRequest &range = {});
// The same with the records taken from source one table at a time as the sheets are written
// (data holds the other tables), so that a long history is never held whole. A failed read
// writes nothing and error says so.
bool write(const QString &path, const PumpRecords &data, RecordSource &source, QString *error,
           const RangeRequest &range = {});

} // namespace XlsxExport
