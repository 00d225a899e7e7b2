#pragma once

#include "severalselects.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class PumpDatabase;

// One row per download attempt, with the bytes that came over the line, so that a download can be
// replayed and its settings compared with a later one.
namespace DownloadLog {

// Results besides the three saves, whose words are the operation log's.
inline const QString saveFailed = QStringLiteral("保存失败");
inline const QString interrupted = QStringLiteral("通信中断");
inline const QString noData = QStringLiteral("未收到数据"); // the line never brought a byte
inline const QString cancelled = QStringLiteral("已取消");

// A row keeps at most rawLimit bytes of the line, or, past that, the decoded frames: six at most,
// each at most as long as its u16 length field can say.
inline constexpr qsizetype rawLimit = 1 << 20;
inline constexpr qsizetype longestFrame = 0xFFFF;
inline constexpr qsizetype frameKinds = 6;
inline constexpr qsizetype keptBytesLimit = rawLimit + frameKinds * longestFrame;

struct Entry {
    qint64 number = 0; // the key; given by the database
    QString bodyCode;  // empty when no identity frame was decoded
    QDateTime start;
    QDateTime end;
    QString workstation;
    QString port;
    QString result;
    qint64 byteCount = 0; // every byte received, also beyond what rawBytes keeps
    QByteArray rawBytes;
    bool trimmed = false; // rawBytes holds only the decoded frames
    QString detail;
    // Of a saved download: the workstation's IANA zone and the pump's clock minus the
    // workstation's; empty and unknown in rows logged before they were kept.
    QString timeZone;
    std::optional<qint64> clockOffsetSeconds;
};

// Appends a row inside the caller's transaction.
bool append(PumpDatabase &db, const Entry &entry);
// Appends a row in a transaction of its own (a download that saved nothing).
bool appendAlone(PumpDatabase &db, const Entry &entry);
// Newest first, without the bytes; an empty body code reads every row, those without a code too.
bool read(PumpDatabase &db, const QString &bodyCode, QList<Entry> *entries);
// The stored bytes of one row, and whether they were trimmed.
bool rawBytes(PumpDatabase &db, qint64 number, QByteArray *bytes, bool *trimmed = nullptr);
// The stored bytes of several rows in one select, by row number; a row not found is left out.
bool rawBytesOfRows(PumpDatabase &db, const QList<qint64> &numbers, QHash<qint64, QByteArray> *bytes);
// The rows of a pump's saved downloads, newest first, with their bytes; at most limit rows.
bool savedDownloads(PumpDatabase &db, const QString &bodyCode, int limit, QList<Entry> *entries);
// The same as one select of several read together (the log table must be there), and its rows.
BoundSelect savedDownloadsSelect(const QString &bodyCode, int limit);
QList<Entry> savedDownloadsIn(const SelectAnswer &answer);

// How times are stored.
QString timeText(const QDateTime &time);

} // namespace DownloadLog
