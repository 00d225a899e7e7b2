#include "recyclebin.h"

#include "logtables.h"
#include "operationlog.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "storedrows.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recordsnotstored.h"
#include "workstation.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace RecycleBin {

namespace {

using Row = QVariantList;

const QString goneText = QStringLiteral("回收站中已没有这一项（可能已在别处恢复或永久删除）");
const QString damagedText = QStringLiteral("回收站中这一项的内容已损坏，未作任何改动");
// The entry as listed, not merely its number: files of earlier versions give a freed number again.
const QString sameEntry = QStringLiteral("编号=? and 机身码=? and 时间=? and 工作站=? and 系统用户=? and 操作=? and 行数=?");

QVariantList sameEntryValues(const Entry &entry)
{
    return {entry.number, entry.bodyCode, entry.time, entry.workstation, entry.systemUser, entry.removal,
            entry.storedRowCounts};
}

const QString otherUserText = QStringLiteral("机身码 %1 现在登记的使用者是 %2，不是恢复前确认的使用者，未作任何改动");

// The three tables holding one row of settings per pump; the others hold records.
bool holdsSettings(const QString &table)
{
    return table == PumpTables::parameters || table == PumpTables::basalRates || table == PumpTables::registration;
}

QJsonValue cell(const QSqlQuery &query, int column)
{
    // Without this test a null number would be kept as 0 and a null text as an empty one, and be
    // restored that way.
    if (query.isNull(column))
        return QJsonValue::Null;
    const QVariant value = query.value(column);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    default:
        return value.toString();
    }
}

QVariant boundCell(const QJsonValue &value)
{
    // An invalid QVariant is bound as NULL, so a null survives the way into JSON and back.
    return value.isNull() ? QVariant() : value.toVariant();
}

// The rows as objects of column name → value, in the order they were stored.
bool readRows(PumpDatabase &db, const QString &table, const QString &bodyCode, QJsonArray *rows)
{
    const auto query = db.query(PumpStatements::selectInRowOrder(table, PumpDatabase::backend()), {bodyCode});
    if (!query)
        return false;
    const QSqlRecord record = query->record();
    while (query->next()) {
        // Keyed by column name, so that restoring does not depend on the order in which the select
        // returned the columns.
        QJsonObject row;
        for (int column = 0; column < record.count(); ++column)
            row.insert(record.fieldName(column), cell(*query, column));
        rows->append(row);
    }
    return true;
}

// Back in the table's column order; false when the kept row lacks one of its columns.
bool rowInColumnOrder(const PumpTables::Table &table, const QJsonObject &kept, Row *row)
{
    row->clear();
    // Names in the kept row that the table does not have are ignored. A missing one fails, because
    // the insert goes by position and a gap would shift all later values.
    for (const QString &column : table.columns) {
        if (!kept.contains(column))
            return false;
        *row << boundCell(kept.value(column));
    }
    return true;
}

// The kept rows whose record is not among the rows stored again, as objects again.
QJsonArray recordsNotPutBack(const QString &tableName, const QJsonArray &rows, const QList<Row> &putBack)
{
    const auto table = std::find_if(PumpTables::all().cbegin(), PumpTables::all().cend(),
                                    [&](const PumpTables::Table &each) { return each.name == tableName; });
    if (table == PumpTables::all().cend())
        return rows;
    QList<Row> inOrder;
    for (const QJsonValue &value : rows) {
        Row row;
        if (!rowInColumnOrder(*table, value.toObject(), &row))
            return rows;
        inOrder << row;
    }
    QJsonArray kept;
    for (const Row &row : recordsNotStored(inOrder, putBack)) {
        QJsonObject object;
        for (qsizetype column = 0; column < table->columns.size(); ++column)
            object.insert(table->columns.at(column), QJsonValue::fromVariant(row.at(column)));
        kept.append(object);
    }
    return kept;
}

bool storedRows(PumpDatabase &db, const QString &table, const QString &bodyCode, QList<Row> *rows)
{
    return readPumpRows(db, PumpStatements::selectInRowOrder(table, PumpDatabase::backend()), bodyCode, rows);
}

// The rows of one table that go back: all of them into a table without the pump, otherwise no
// settings and only the records not stored since.
bool rowsToRestore(PumpDatabase &db, const PumpTables::Table &table, const QString &bodyCode,
                   const QList<Row> &kept, QList<Row> *restored)
{
    QList<Row> stored;
    if (!storedRows(db, table.name, bodyCode, &stored))
        return false;
    // Decided for each table by itself. If a deleted pump was downloaded again with new settings
    // and 3 of its 5 kept records, the new settings stay and only the other 2 records return.
    if (stored.isEmpty())
        *restored = kept;
    else if (!holdsSettings(table.name))
        *restored = recordsNotStored(kept, stored);
    else
        restored->clear();
    return true;
}

bool putBack(PumpDatabase &db, const QString &bodyCode, const QJsonObject &content)
{
    // Goes through the known tables and not the names in the JSON, so a name from the content
    // never reaches a statement. A table the content lacks yields no rows to restore.
    for (const PumpTables::Table &table : PumpTables::all()) {
        QList<Row> kept;
        for (const QJsonValue &value : content.value(table.name).toArray()) {
            // The body code is the first column of every table in all(), which is why position 0
            // is compared.
            Row row;
            // A row of another pump would be restored under the wrong patient.
            if (!rowInColumnOrder(table, value.toObject(), &row)
                || row.value(0).toString() != bodyCode)
                return db.refuse(damagedText);
            kept << row;
        }
        QList<Row> restored;
        // Earlier tables may already have received rows when this fails, so false has to travel up
        // to the transaction callback in restore().
        if (!rowsToRestore(db, table, bodyCode, kept, &restored)
            || !db.execEach(PumpStatements::insertInto(table.name), restored))
            return false;
    }
    return true;
}

QList<QPair<QString, int>> countsOf(const QJsonObject &counts)
{
    QList<QPair<QString, int>> list;
    // A QJsonObject sorts its keys, so walking all() is what gives the counts the tables' usual
    // order.
    for (const PumpTables::Table &table : PumpTables::all())
        if (counts.contains(table.name))
            list.append({table.name, counts.value(table.name).toInt()});
    return list;
}

} // namespace

QString text(Removal removal)
{
    // The word is stored with the entry and later comes back as its removal text in the log line.
    return removal == Removal::Delete ? QStringLiteral("删除") : QStringLiteral("覆盖");
}

bool keep(PumpDatabase &db, const QString &bodyCode, const QStringList &tables, Removal removal,
          const QHash<QString, QList<QVariantList>> &putBack)
{
    if (!db.requireTable(LogTables::recycleBin))
        return false;
    QJsonObject content;
    QJsonObject counts;
    qsizetype total = 0;
    for (const QString &table : tables) {
        QJsonArray rows;
        if (!readRows(db, table, bodyCode, &rows))
            return false;
        if (const auto again = putBack.constFind(table); again != putBack.cend())
            rows = recordsNotPutBack(table, rows, *again);
        content.insert(table, rows);
        counts.insert(table, int(rows.size()));
        total += rows.size();
    }
    if (total == 0)
        return true;
    QString userName;
    if (!storedUserName(db, bodyCode, &userName))
        return false;
    return db.exec(QStringLiteral("insert into 回收站 (时间, 工作站, 系统用户, 操作, 机身码, 使用者, 行数, 内容) "
                                  "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                    Workstation::hostName(), Workstation::systemUser(), text(removal), bodyCode, userName,
                    QString::fromUtf8(QJsonDocument(counts).toJson(QJsonDocument::Compact)),
                    QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))});
}

bool list(PumpDatabase &db, QList<Entry> *entries)
{
    namespace Column = LogTables::RecycleColumn;
    if (!db.requireTable(LogTables::recycleBin))
        return false;
    // The rows themselves stay in the database until restored.
    const auto query = db.query(QStringLiteral("select 编号, 时间, 工作站, 系统用户, 操作, 机身码, 使用者, 行数 "
                                               "from 回收站 order by 编号 desc"));
    if (!query)
        return false;
    entries->clear();
    while (query->next())
        entries->append({query->value(Column::Number).toLongLong(), query->value(Column::Time).toString(),
                         query->value(Column::Workstation).toString(), query->value(Column::SystemUser).toString(),
                         query->value(Column::Operation).toString(), query->value(Column::BodyCode).toString(),
                         query->value(Column::UserName).toString(),
                         countsOf(QJsonDocument::fromJson(query->value(Column::RowCounts).toString().toUtf8()).object()),
                         query->value(Column::RowCounts).toString()});
    return true;
}

bool storedUserName(PumpDatabase &db, const QString &bodyCode, QString *userName)
{
    // Newest first: the pump's identity.
    const auto name = db.query(PumpStatements::selectRegistration(PumpDatabase::backend()), {bodyCode});
    if (!name)
        return false;
    *userName = name->next() ? name->value(RegistrationColumn::UserName).toString() : QString();
    return true;
}

bool belongsToAnother(const Entry &entry, const QString &storedUserName)
{
    return !storedUserName.isEmpty() && storedUserName != entry.userName;
}

QString shownUserName(const QString &userName)
{
    return userName.isEmpty() ? QStringLiteral("（未登记）") : userName;
}

QString rowCountsText(const Entry &entry)
{
    // Tables with a count of 0 are left out: 12 rows of 日输注总量记录 and 0 of 报警记录 read "日输注总量记录 12".
    QStringList parts;
    for (const auto &[table, count] : entry.rowCounts)
        if (count > 0)
            parts << QStringLiteral("%1 %2").arg(table).arg(count);
    return parts.join(QStringLiteral("，"));
}

bool restore(PumpDatabase &db, const Entry &entry, const QString &confirmedUser)
{
    db.open();
    return db.inTransaction([&] {
        if (!db.requireTable(LogTables::recycleBin))
            return false;
        const auto query = db.query(QStringLiteral("select 内容 from 回收站 where ") + sameEntry, sameEntryValues(entry));
        if (!query)
            return false;
        if (!query->next())
            return db.refuse(goneText);
        QJsonParseError error;
        const QJsonDocument content = QJsonDocument::fromJson(query->value(0).toString().toUtf8(), &error);
        query->finish();
        if (error.error != QJsonParseError::NoError || !content.isObject())
            return db.refuse(damagedText);
        // Read in the transaction: another workstation may have stored the pump since the question.
        QString nowRegistered;
        if (!storedUserName(db, entry.bodyCode, &nowRegistered))
            return false;
        const bool intoAnother = belongsToAnother(entry, nowRegistered);
        if (intoAnother && nowRegistered != confirmedUser)
            return db.refuse(otherUserText.arg(entry.bodyCode, nowRegistered));
        QString detail = QStringLiteral("%1于 %2：%3").arg(entry.removal, entry.time, rowCountsText(entry));
        if (intoAnother)
            detail += QStringLiteral("（使用者 %1 的记录恢复到现使用者 %2 名下）").arg(shownUserName(entry.userName), nowRegistered);
        return putBack(db, entry.bodyCode, content.object())
            && db.exec(QStringLiteral("delete from 回收站 where 编号=?"), {entry.number})
            && OperationLog::append(db, OperationLog::Operation::Restore, entry.bodyCode, detail);
    }, entry.bodyCode);
}

bool purge(PumpDatabase &db, const Entry &entry)
{
    db.open();
    return db.inTransaction([&] {
        int removed = 0;
        return db.requireTable(LogTables::recycleBin)
            && db.exec(QStringLiteral("delete from 回收站 where ") + sameEntry, sameEntryValues(entry), &removed)
            && (removed == 1 || db.refuse(goneText))
            && OperationLog::append(db, OperationLog::Operation::Purge, entry.bodyCode,
                                    QStringLiteral("%1于 %2：%3").arg(entry.removal, entry.time, rowCountsText(entry)));
    }, entry.bodyCode);
}

} // namespace RecycleBin
