#pragma once

#include <QString>

class QSqlError;

// A database failure as the user reads it, on either backend: a Chinese sentence for the common
// causes, followed by the driver's own words in parentheses for support; the driver's words alone
// otherwise.
QString storeErrorText(const QSqlError &error);

// Said for a file SQLite finds damaged; nothing more is written to it.
inline const QString damagedFileText = QStringLiteral("数据库文件已损坏，请从备份恢复；本次数据未保存");

// SQLite reports the file damaged (SQLITE_CORRUPT) or no database (SQLITE_NOTADB).
bool isDamagedFileError(const QSqlError &error);

// The same, with fallbackSentence before the driver's words when no common cause matched, so that
// the text always begins in Chinese.
QString storeErrorText(const QSqlError &error, const QString &fallbackSentence);
