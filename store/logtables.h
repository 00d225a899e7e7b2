#pragma once

#include <QString>
#include <QStringList>

// The tables kept beside the seven pump tables: who changed what, every download with the bytes
// received, and the recycle bin of removed rows. Each has an integer key in insertion order.
namespace LogTables {

inline const QString operations = QStringLiteral("操作日志");
inline const QString downloads = QStringLiteral("下载记录");
inline const QString recycleBin = QStringLiteral("回收站");

// Filled by the server alone (its clock and the role the row was inserted as); the download
// stations may not write them, so they say what the workstation's own columns only report.
inline const QString serverTime = QStringLiteral("服务器时间");
inline const QString serverUser = QStringLiteral("服务器用户");
const QStringList &serverColumns();

// In the operation log: an id the workstation made for the change, so that after a commit whose
// answer was lost it can ask the server whether the change is there.
inline const QString changeId = QStringLiteral("变更号");
// The name under which the schema query lists that column when this session may write it.
inline const QString changeIdSchemaName = operations + QLatin1Char('.') + changeId;
QString addChangeIdColumn();

// In the download log: the workstation's IANA time zone and the pump's clock minus the
// workstation's, in seconds, at a saved download, so that every record time is a real instant.
// Rows logged before these columns were kept have them empty.
inline const QString timeZone = QStringLiteral("时区");
inline const QString clockOffset = QStringLiteral("泵时钟差秒");
inline const QString timeZoneSchemaName = downloads + QLatin1Char('.') + timeZone;
QStringList addTimeZoneColumns();

const QStringList &all();
// The column forms in which the backends differ.
struct ColumnForms {
    QString key;           // the integer key in insertion order
    QString keyNeverReused; // the same, where a number once given is never given again
    QString bytes;         // the download's bytes
    QString filledByServer; // the server's own columns, with their leading comma; empty on a file
};
QString createTable(const QString &table, const ColumnForms &forms);

namespace OperationColumn {
enum : int { Number, Time, Workstation, SystemUser, DatabaseUser, Operation, BodyCode, Detail, Count };
}

namespace DownloadColumn {
enum : int { Number, BodyCode, Start, End, Workstation, Port, Result, ByteCount, RawBytes, Trimmed, Detail, Count };
}

namespace RecycleColumn {
enum : int { Number, Time, Workstation, SystemUser, Operation, BodyCode, UserName, RowCounts, Rows, Count };
}

} // namespace LogTables
