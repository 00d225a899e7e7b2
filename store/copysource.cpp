#include "copysource.h"

#include "sqlitebackend.h"

#include "downloadedbodycode.h"
#include "logtables.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "storeerrortext.h"
#include "terminaltext.h"
#include "username.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace StoreCopy {

using CopiedValue::Kind;

QStringList CopiedTable::columnNames() const
{
    QStringList names;
    for (const CopiedColumn &column : columns)
        names << column.name;
    return names;
}

// The name must not contain a double quote itself, since none is doubled here.
static QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Built once from PumpTables::all(), so the reference stays valid for later calls. No notCopied is
// set here, so checkColumns refuses a file whose pump table has a column beyond those of
// PumpTables.
const QList<CopiedTable> &pumpTables()
{
    static const QList<CopiedTable> tables = [] {
        QList<CopiedTable> result;
        for (const PumpTables::Table &table : PumpTables::all()) {
            CopiedTable copied;
            copied.name = table.name;
            for (const QString &column : table.columns)
                copied.columns << CopiedColumn{column, column == PumpTables::recordNumberColumn ? Kind::Integer : Kind::Text};
            // For these three tables rows refuses a pump that has a second row.
            copied.onePerPump = table.name == PumpTables::parameters || table.name == PumpTables::basalRates
                || table.name == PumpTables::registration;
            result << copied;
        }
        return result;
    }();
    return tables;
}

const QList<CopiedTable> &logTables()
{
    const QString number = QStringLiteral("编号");
    static const QList<CopiedTable> tables{
        {LogTables::downloads,
         {{QStringLiteral("机身码"), Kind::Text}, {QStringLiteral("开始时间"), Kind::Text},
          {QStringLiteral("结束时间"), Kind::Text}, {QStringLiteral("工作站"), Kind::Text},
          {QStringLiteral("串口"), Kind::Text}, {QStringLiteral("结果"), Kind::Text},
          {QStringLiteral("字节数"), Kind::Integer}, {QStringLiteral("原始数据"), Kind::Bytes},
          {QStringLiteral("已截取"), Kind::Integer}, {QStringLiteral("说明"), Kind::Text}},
         {QStringLiteral("机身码"), QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("工作站"),
          QStringLiteral("串口"), QStringLiteral("结果"), QStringLiteral("字节数"), QStringLiteral("已截取"),
          QStringLiteral("说明")},
         // Files written before the time zone was kept lack these; a copied download reads as one of those.
         QStringList{number, LogTables::timeZone, LogTables::clockOffset} + LogTables::serverColumns()},
        {LogTables::operations,
         {{QStringLiteral("时间"), Kind::Text}, {QStringLiteral("工作站"), Kind::Text},
          {QStringLiteral("系统用户"), Kind::Text}, {QStringLiteral("数据库用户"), Kind::Text},
          {QStringLiteral("操作"), Kind::Text}, {QStringLiteral("机身码"), Kind::Text}, {QStringLiteral("说明"), Kind::Text}},
         {QStringLiteral("时间"), QStringLiteral("工作站"), QStringLiteral("系统用户"), QStringLiteral("数据库用户"),
          QStringLiteral("操作"), QStringLiteral("机身码"), QStringLiteral("说明")},
         // A change id serves only the workstation that made the change, just after it.
         QStringList{number, LogTables::changeId} + LogTables::serverColumns()},
    };
    return tables;
}

// Qt keeps connections by name, and adding one under a used name replaces the older one. A fresh
// UUID lets several sources exist side by side.
CopySource::CopySource(const QString &path)
    : m_name(QUuid::createUuid().toString())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    // Read-only also means that a path without a file fails to open instead of creating an empty
    // database. A file locked by another program is waited for up to five seconds.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
}

// removeDatabase expects that no handle uses the connection any more, so m_db is replaced by an
// empty one first.
CopySource::~CopySource()
{
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool CopySource::open(QString *error)
{
    if (!m_db.open()) {
        *error = storeErrorText(m_db.lastError());
        return false;
    }
    {
        QSqlQuery query(m_db);
        if (!query.exec(SqliteBackend(DatabaseUrl{}).selectSchemaNames())) {
            *error = storeErrorText(query.lastError());
            return false;
        }
        while (query.next())
            m_tables << query.value(0).toString();
    }
    for (const QList<CopiedTable> *tables : {&pumpTables(), &logTables()})
        for (const CopiedTable &table : *tables)
            if (m_tables.contains(table.name) && (!checkColumns(table, error) || !checkBodyCodes(table.name, error)))
                return false;
    return true;
}

// A column the file lacks would read as the text of its own name (SQLite takes a double-quoted
// name it cannot find for a string), and one it has besides could hold what the file's writer
// meant the reader to see instead.
bool CopySource::checkColumns(const CopiedTable &table, QString *error)
{
    QSqlQuery query(m_db);
    // table_xinfo lists hidden and generated columns too.
    if (!query.exec(QStringLiteral("pragma table_xinfo(%1)").arg(quoted(table.name)))) {
        *error = storeErrorText(query.lastError());
        return false;
    }
    QStringList present;
    while (query.next())
        present << query.value(1).toString();
    // A column in notCopied may be present or absent; it is accepted here and not read later.
    for (const QString &column : present)
        if (!table.columnNames().contains(column) && !table.notCopied.contains(column)) {
            *error = QStringLiteral("数据表“%1”中有本程序不认识的列“%2”，文件未复制").arg(table.name, column);
            return false;
        }
    for (const QString &column : table.columnNames())
        if (!present.contains(column)) {
            *error = QStringLiteral("数据表“%1”缺少列“%2”，文件未复制").arg(table.name, column);
            return false;
        }
    return true;
}

// Rows are read per body code by comparing texts: a code stored as another type, or one too long
// to be a code, would be passed over without a word.
bool CopySource::checkBodyCodes(const QString &table, QString *error)
{
    // A NULL code is counted too, since its typeof is 'null'. The cast to blob makes length count
    // bytes, as the limit does; on a text it would count characters.
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("select count(*) from %1 where typeof(%2) <> 'text' or length(cast(%2 as blob)) > %3")
                        .arg(quoted(table), quoted(PumpTables::bodyCodeColumn))
                        .arg(CopiedValue::maxTextBytes))
        || !query.next()) {
        *error = storeErrorText(query.lastError());
        return false;
    }
    if (query.value(0).toLongLong() == 0)
        return true;
    *error = QStringLiteral("数据表“%1”的列“%2”中有 %3 个值不是机身码文字，文件未复制")
                 .arg(table, PumpTables::bodyCodeColumn)
                 .arg(query.value(0).toLongLong());
    return false;
}

// Gives each code once, in the order of its first row: rows of A, B, A give A, B. The list is
// emptied first, so it holds nothing from an earlier table.
bool CopySource::codes(const QString &table, QStringList *codes, QString *error)
{
    codes->clear();
    if (!m_tables.contains(table))
        return true;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("select 机身码 from %1 group by 机身码 order by min(rowid)").arg(quoted(table)))) {
        *error = storeErrorText(query.lastError());
        return false;
    }
    while (query.next())
        codes->append(query.value(0).toString());
    return true;
}

CopySource::Read CopySource::failed(const QSqlQuery &query, QString *message)
{
    *message = storeErrorText(query.lastError());
    return Read::Failed;
}

CopySource::Read CopySource::rows(const CopiedTable &table, const QString &bodyCode, QList<Row> *rows, QString *message)
{
    rows->clear();
    if (!m_tables.contains(table.name))
        return Read::Done;
    // Per column its storage class, its length in bytes, and the value only when that length is
    // within bounds: an oversized value never leaves the file.
    QStringList selected;
    for (const CopiedColumn &column : table.columns) {
        const QString bytes = QStringLiteral("length(cast(%1 as blob))").arg(quoted(column.name));
        selected << QStringLiteral("typeof(%1)").arg(quoted(column.name)) << bytes
                 << QStringLiteral("case when %1 <= %2 then %3 end")
                        .arg(bytes)
                        .arg(CopiedValue::maxBytes(column.kind))
                        .arg(quoted(column.name));
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("select %1 from %2 where 机身码=? order by rowid")
                           .arg(selected.join(QLatin1Char(',')), quoted(table.name))))
        return failed(query, message);
    query.addBindValue(bodyCode.isNull() ? PumpTables::emptyText : bodyCode);
    if (!query.exec())
        return failed(query, message);
    const auto refuse = [&](const QString &column, const QString &problem) {
        *message = QStringLiteral("机身码为“%1”的泵：数据表“%2”的列“%3”%4")
                       .arg(TerminalText::escaped(bodyCode), table.name, column, problem);
        rows->clear();
        return Read::Refused;
    };
    // A log row without a body code is a download that never got that far; any other code must
    // be one a download gives.
    if (!bodyCode.isEmpty() && !isDownloadedBodyCode(bodyCode))
        return refuse(PumpTables::bodyCodeColumn, QStringLiteral("：不是下载得到的机身码（%1 位十六进制数字）").arg(downloadedBodyCodeLength));
    constexpr int perColumn = 3;
    while (query.next()) {
        Row row;
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const CopiedColumn &column = table.columns.at(i);
            const int at = int(i) * perColumn;
            const CopiedValue::Checked checked = CopiedValue::check(
                column.kind, {query.value(at).toString(), query.value(at + 1).toLongLong(), query.value(at + 2)});
            if (!checked.problem.isEmpty())
                return refuse(column.name, QStringLiteral("：") + checked.problem);
            if (table.name == PumpTables::registration && column.name == QStringLiteral("使用者")) {
                if (const QString problem = UserName::check(checked.value.toString(), QString()).problem; !problem.isEmpty())
                    return refuse(column.name, problem);
            }
            row << checked.value;
        }
        rows->append(row);
        if (table.onePerPump && rows->size() > 1)
            return refuse(PumpTables::bodyCodeColumn, QStringLiteral("：同一台泵有不止一行，本程序写的文件不会这样"));
    }
    if (query.lastError().isValid())
        return failed(query, message);
    return Read::Done;
}

} // namespace StoreCopy
