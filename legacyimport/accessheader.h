#pragma once

#include <QByteArray>
#include <QString>

// What the first page of a file says it is, before an Access library is given it.
namespace AccessHeader {

// Enough of the file to tell its kind and format.
inline constexpr int inspectedBytes = 0x20;

// For the user, after the file's name.
inline const QString damaged = QStringLiteral("已损坏或已加密，无法读取其中的表");

// Empty when the file looks like a whole Access database; otherwise why it is not one, for the
// user: not an Access file, encrypted, or cut short.
QString problem(const QByteArray &start, qint64 fileSize);

} // namespace AccessHeader
