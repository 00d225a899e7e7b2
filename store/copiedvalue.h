#pragma once

#include <QString>
#include <QVariant>

// One value of a database file being copied, checked against what the program itself writes
// before it is sent anywhere. SQLite keeps whatever a file's writer put into a column, so the
// storage class is looked at, not only the declared type.
namespace CopiedValue {

// What the program writes into a column.
enum class Kind { Text, Integer, Bytes };

// The longest text value of any column, in UTF-8 bytes.
inline constexpr qint64 maxTextBytes = 64 * 1024;

// The longest value a column of this kind may hold, in bytes.
qint64 maxBytes(Kind kind);

struct Stored {
    QString storageClass; // SQLite's typeof(): "null", "integer", "real", "text", "blob"
    qint64 byteCount = 0; // length of the value as bytes
    QVariant value;       // not read when byteCount is over the column's limit
};

struct Checked {
    QVariant value;  // as it is to be copied
    QString problem; // Chinese; empty when the value may be copied
};

// INTEGER or REAL in a text column becomes its decimal text, NULL there the empty text (older
// files have it where an empty text is meant); bytes may be NULL (a download that received none);
// any other class the program never writes is refused.
Checked check(Kind kind, const Stored &stored);

} // namespace CopiedValue
