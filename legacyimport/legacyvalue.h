#pragma once

#include "accessfile.h"

#include <QString>
#include <QVariant>

// How a value read from an older Access file becomes the text the program stores in its column,
// whatever column type the file's maker chose.
namespace LegacyValue {

// The stored form a column of the seven tables has.
enum class Form {
    Text,         // kept as it is: names, registration, alarm texts, the mode, 备用
    BodyCode,     // kept as it is; a pump's code is checked on its own
    PumpClock,    // yy-MM-dd hh:mm
    DownloadTime, // yyyy-MM-dd hh:mm
    RecordDate,   // yy年MM月dd日
    RecordTime,   // hh时mm分
    Amount,       // a number as a download writes it, at most one decimal
    Basal,        // a number with exactly one decimal
    RecordNumber, // a bare integer
};

// The form of column (a position in the program's table) of table.
Form formOf(const QString &table, int column);

struct Stored {
    QVariant value;
    bool fits = true; // false: the value is kept as the file had it, or, for a record number, unusable
};

// The stored value of one cell given as the reader's text (empty for NULL).
Stored stored(Form form, AccessFile::ValueType type, const QString &text);

} // namespace LegacyValue
