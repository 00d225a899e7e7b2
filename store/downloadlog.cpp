#include "downloadlog.h"

#include "logtables.h"
#include "operationlog.h"
#include "pumpdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace DownloadLog {

namespace Column = LogTables::DownloadColumn;

QString timeText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Reads back what timeText wrote, to the second: 10:15:30.900 is stored as 10:15:30. Text in
// another form gives an invalid QDateTime.
static QDateTime timeOf(const QVariant &text)
{
    return QDateTime::fromString(text.toString(), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool append(PumpDatabase &db, const Entry &entry)
{
    if (!db.requireTable(LogTables::downloads))
        return false;
    QVariantList values{entry.bodyCode, timeText(entry.start), timeText(entry.end), entry.workstation, entry.port,
                        entry.result, entry.byteCount, entry.rawBytes, int(entry.trimmed), entry.detail};
    QString columns = QStringLiteral("机身码, 开始时间, 结束时间, 工作站, 串口, 结果, 字节数, 原始数据, 已截取, 说明");
    if (db.timeZoneKept()) {
        columns += QStringLiteral(", %1, %2").arg(LogTables::timeZone, LogTables::clockOffset);
        values << entry.timeZone
               << (entry.clockOffsetSeconds ? QVariant(*entry.clockOffsetSeconds) : QVariant(QMetaType(QMetaType::LongLong)));
    }
    const QStringList marks(values.size(), QStringLiteral("?"));
    return db.exec(QStringLiteral("insert into 下载记录 (%1) values (%2)").arg(columns, marks.join(QStringLiteral(", "))),
                   values);
}

bool appendAlone(PumpDatabase &db, const Entry &entry)
{
    return db.inTransaction([&] { return append(db, entry); });
}

// A row's values by column number, and the selected names.
static Entry entryOf(const QVariantList &values, const QStringList &names, bool withBytes)
{
    Entry entry;
    entry.number = values.value(Column::Number).toLongLong();
    entry.bodyCode = values.value(Column::BodyCode).toString();
    entry.start = timeOf(values.value(Column::Start));
    entry.end = timeOf(values.value(Column::End));
    entry.workstation = values.value(Column::Workstation).toString();
    entry.port = values.value(Column::Port).toString();
    entry.result = values.value(Column::Result).toString();
    entry.byteCount = values.value(Column::ByteCount).toLongLong();
    if (withBytes)
        entry.rawBytes = values.value(Column::RawBytes).toByteArray();
    entry.trimmed = values.value(Column::Trimmed).toInt() != 0;
    entry.detail = values.value(Column::Detail).toString();
    // Added after the first logs: found by name, absent from an older table.
    if (const qsizetype zone = names.indexOf(LogTables::timeZone); zone >= 0)
        entry.timeZone = values.value(zone).toString();
    if (const qsizetype offset = names.indexOf(LogTables::clockOffset); offset >= 0 && !values.value(offset).isNull())
        entry.clockOffsetSeconds = values.value(offset).toLongLong();
    return entry;
}

static Entry entryOf(const QSqlQuery &query, bool withBytes)
{
    const QSqlRecord record = query.record();
    QVariantList values;
    QStringList names;
    for (int column = 0; column < record.count(); ++column) {
        values << query.value(column);
        names << record.fieldName(column);
    }
    return entryOf(values, names, withBytes);
}

// Every column but the bytes, which may be a megabyte per row.
static QString columnsWithoutBytes()
{
    // NULL keeps the bytes' place: without it 已截取 and 说明 would move up one position and entryOf
    // would read the wrong columns.
    return QStringLiteral("编号, 机身码, 开始时间, 结束时间, 工作站, 串口, 结果, 字节数, NULL, 已截取, 说明");
}

bool read(PumpDatabase &db, const QString &bodyCode, QList<Entry> *entries)
{
    if (!db.requireTable(LogTables::downloads))
        return false;
    const QString select = QStringLiteral("select %1 from 下载记录 %2 order by 编号 desc")
                               .arg(columnsWithoutBytes(), bodyCode.isEmpty() ? QString() : QStringLiteral("where 机身码=?"));
    const auto query = bodyCode.isEmpty() ? db.query(select) : db.query(select, {bodyCode});
    if (!query)
        return false;
    // Cleared only once the query has run, so a false return leaves the caller's list as it was.
    entries->clear();
    while (query->next())
        entries->append(entryOf(*query, false));
    return true;
}

bool rawBytes(PumpDatabase &db, qint64 number, QByteArray *bytes, bool *trimmed)
{
    if (!db.requireTable(LogTables::downloads))
        return false;
    const auto query = db.query(QStringLiteral("select 原始数据, 已截取 from 下载记录 where 编号=?"), {number});
    // A number with no row gives false just like a failed query, with both outputs untouched.
    if (!query || !query->next())
        return false;
    *bytes = query->value(0).toByteArray();
    if (trimmed)
        *trimmed = query->value(1).toInt() != 0;
    return true;
}

bool rawBytesOfRows(PumpDatabase &db, const QList<qint64> &numbers, QHash<qint64, QByteArray> *bytes)
{
    bytes->clear();
    if (numbers.isEmpty())
        return true;
    if (!db.requireTable(LogTables::downloads))
        return false;
    const QStringList marks(numbers.size(), QStringLiteral("?"));
    const auto query = db.query(QStringLiteral("select 编号, 原始数据 from 下载记录 where 编号 in (%1)").arg(marks.join(QStringLiteral(", "))),
                                QVariantList(numbers.cbegin(), numbers.cend()));
    if (!query)
        return false;
    while (query->next())
        bytes->insert(query->value(0).toLongLong(), query->value(1).toByteArray());
    return true;
}

BoundSelect savedDownloadsSelect(const QString &bodyCode, int limit)
{
    const QVariantList saves{OperationLog::text(OperationLog::Operation::NewPump),
                             OperationLog::text(OperationLog::Operation::Overwrite),
                             OperationLog::text(OperationLog::Operation::Merge)};
    return {QStringLiteral("select * from 下载记录 where 机身码=? and 结果 in (?, ?, ?) order by 编号 desc limit ?"),
            QVariantList{bodyCode} + saves + QVariantList{limit}};
}

QList<Entry> savedDownloadsIn(const SelectAnswer &answer)
{
    QList<Entry> entries;
    entries.reserve(answer.rows.size());
    for (const QVariantList &row : answer.rows)
        entries.append(entryOf(row, answer.columns, true));
    return entries;
}

bool savedDownloads(PumpDatabase &db, const QString &bodyCode, int limit, QList<Entry> *entries)
{
    if (!db.requireTable(LogTables::downloads))
        return false;
    QList<SelectAnswer> answers;
    if (!db.querySeveral({savedDownloadsSelect(bodyCode, limit)}, &answers))
        return false;
    *entries = savedDownloadsIn(answers.first());
    return true;
}

} // namespace DownloadLog
