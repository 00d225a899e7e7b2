#include "storecopy.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "storeerrortext.h"
#include "storefile.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <functional>

namespace StoreCopy {

namespace {

using Row = QVariantList;

// A log table as copied: its columns without the key the store numbers itself, and which of them
// tell two rows apart (all but the raw bytes, which the byte count stands for).
struct LogTable {
    QString name;
    QStringList columns;
    QStringList keyColumns;
};

const QList<LogTable> &logTables()
{
    static const QList<LogTable> tables{
        {LogTables::downloads,
         {QStringLiteral("机身码"), QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("工作站"),
          QStringLiteral("串口"), QStringLiteral("结果"), QStringLiteral("字节数"), QStringLiteral("原始数据"),
          QStringLiteral("已截取"), QStringLiteral("说明")},
         {QStringLiteral("机身码"), QStringLiteral("开始时间"), QStringLiteral("结束时间"), QStringLiteral("工作站"),
          QStringLiteral("串口"), QStringLiteral("结果"), QStringLiteral("字节数"), QStringLiteral("已截取"),
          QStringLiteral("说明")}},
        {LogTables::operations,
         {QStringLiteral("时间"), QStringLiteral("工作站"), QStringLiteral("系统用户"), QStringLiteral("数据库用户"),
          QStringLiteral("操作"), QStringLiteral("机身码"), QStringLiteral("说明")},
         {QStringLiteral("时间"), QStringLiteral("工作站"), QStringLiteral("系统用户"), QStringLiteral("数据库用户"),
          QStringLiteral("操作"), QStringLiteral("机身码"), QStringLiteral("说明")}},
    };
    return tables;
}

// The source file, opened read-only on a connection of its own; the copy never writes to it.
class SourceFile
{
public:
    explicit SourceFile(const QString &path)
        : m_name(QUuid::createUuid().toString())
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    ~SourceFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    SourceFile(const SourceFile &) = delete;
    SourceFile &operator=(const SourceFile &) = delete;

    bool open(QString *error)
    {
        if (!m_db.open()) {
            *error = storeErrorText(m_db.lastError());
            return false;
        }
        QSqlQuery query(m_db);
        if (!query.exec(PumpStatements::selectSchemaNames(DatabaseUrl::Backend::Sqlite))) {
            *error = storeErrorText(query.lastError());
            return false;
        }
        while (query.next())
            m_tables << query.value(0).toString();
        return true;
    }

    // The body codes of a table in the order they first appear; none when the file lacks the
    // table (an older program's file).
    bool codes(const QString &table, QStringList *codes, QString *error)
    {
        codes->clear();
        if (!m_tables.contains(table))
            return true;
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("select 机身码 from \"%1\" group by 机身码 order by min(rowid)").arg(table)))
            return failed(query, error);
        while (query.next())
            codes->append(query.value(0).toString());
        return true;
    }

    // One body code's rows of a table in storing order, each as many columns as asked for. Read
    // per pump, so that a file with many downloads' bytes is never held whole.
    bool rows(const QString &table, const QStringList &columns, const QString &bodyCode, QList<Row> *rows, QString *error)
    {
        rows->clear();
        if (!m_tables.contains(table))
            return true;
        QStringList quoted;
        for (const QString &column : columns)
            quoted << QLatin1Char('"') + column + QLatin1Char('"');
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("select %1 from \"%2\" where 机身码=? order by rowid")
                               .arg(quoted.join(QLatin1Char(',')), table)))
            return failed(query, error);
        query.addBindValue(bodyCode.isNull() ? PumpTables::emptyText : bodyCode);
        if (!query.exec())
            return failed(query, error);
        while (query.next()) {
            Row row;
            for (int i = 0; i < columns.size(); ++i)
                row << query.value(i);
            rows->append(row);
        }
        return true;
    }

private:
    static bool failed(const QSqlQuery &query, QString *error)
    {
        *error = storeErrorText(query.lastError());
        return false;
    }

    QString m_name;
    QSqlDatabase m_db;
    QStringList m_tables;
};

// The body codes of the source: its pumps (rows in the seven tables) in the order they first
// appear, then the codes only the log tables name ('' for downloads that decoded none).
struct SourceCodes {
    QStringList pumps;
    QStringList logOnly;
};

bool readCodes(SourceFile &source, SourceCodes *out, QString *error)
{
    QStringList codes;
    for (const PumpTables::Table &table : PumpTables::all()) {
        if (!source.codes(table.name, &codes, error))
            return false;
        for (const QString &code : std::as_const(codes))
            if (!out->pumps.contains(code))
                out->pumps << code;
    }
    for (const LogTable &table : logTables()) {
        if (!source.codes(table.name, &codes, error))
            return false;
        for (const QString &code : std::as_const(codes))
            if (!out->pumps.contains(code) && !out->logOnly.contains(code))
                out->logOnly << code;
    }
    return true;
}

// Texts as the program stores them: never NULL, so that equal rows compare equal.
QVariant keyValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return PumpTables::emptyText;
    return value;
}

Row keyOf(const LogTable &table, const Row &row)
{
    Row key;
    for (const QString &column : table.keyColumns)
        key << keyValue(row.value(table.columns.indexOf(column)));
    return key;
}

QString keyText(const Row &key)
{
    QStringList parts;
    for (const QVariant &value : key)
        parts << value.toString();
    return parts.join(QChar(0x1f));
}

// Copies the log rows not in the store yet, counting equal rows with multiplicity.
class LogRowCopier
{
public:
    explicit LogRowCopier(PumpDatabase &target)
        : m_target(target)
    {
    }

    bool copy(const LogTable &table, const QList<Row> &rows, int *copied)
    {
        if (rows.isEmpty())
            return true;
        if (!m_target.requireTable(table.name))
            return false;
        QHash<QString, int> seen;
        QList<Row> inserts;
        for (const Row &row : rows) {
            const Row key = keyOf(table, row);
            int stored = 0;
            if (!storedCount(table, key, &stored))
                return false;
            if (stored < ++seen[keyText(key)])
                inserts << row;
        }
        QStringList marks;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table.name, table.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        QList<Row> values;
        for (const Row &row : std::as_const(inserts)) {
            Row bound;
            for (const QVariant &value : row)
                bound << keyValue(value);
            values << bound;
        }
        if (!m_target.execEach(insert, values))
            return false;
        *copied += int(inserts.size());
        for (const Row &row : std::as_const(inserts))
            m_copiedKeys[table.name] << keyOf(table, row);
        return true;
    }

    // How many of the rows copied the store holds now.
    bool found(const LogTable &table, int *found)
    {
        QHash<QString, int> wanted;
        QHash<QString, Row> keys;
        for (const Row &key : m_copiedKeys.value(table.name)) {
            ++wanted[keyText(key)];
            keys.insert(keyText(key), key);
        }
        *found = 0;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            int stored = 0;
            if (!storedCount(table, it.value(), &stored))
                return false;
            *found += std::min(stored, wanted.value(it.key()));
        }
        return true;
    }

private:
    bool storedCount(const LogTable &table, const Row &key, int *count)
    {
        QStringList conditions;
        for (const QString &column : table.keyColumns)
            conditions << column + QStringLiteral("=?");
        const auto query = m_target.query(QStringLiteral("select count(*) from %1 where %2")
                                              .arg(table.name, conditions.join(QStringLiteral(" and "))),
                                          key);
        if (!query || !query->next())
            return false;
        *count = query->value(0).toInt();
        return true;
    }

    PumpDatabase &m_target;
    QHash<QString, QList<Row>> m_copiedKeys; // without the bytes, for the count afterwards
};

bool pumpStored(PumpDatabase &target, const QString &bodyCode, bool *stored)
{
    for (const PumpTables::Table &table : PumpTables::all()) {
        const auto query = target.query(QStringLiteral("select count(*) from %1 where 机身码=?").arg(table.name), {bodyCode});
        if (!query || !query->next())
            return false;
        if (query->value(0).toInt() > 0) {
            *stored = true;
            return true;
        }
    }
    *stored = false;
    return true;
}

int tableIndex(const Outcome &outcome, const QString &table)
{
    for (qsizetype i = 0; i < outcome.tables.size(); ++i)
        if (outcome.tables.at(i).table == table)
            return int(i);
    return -1;
}

} // namespace

bool Outcome::countsMatch() const
{
    for (const TableCount &count : tables)
        if (count.copied != count.found)
            return false;
    return true;
}

Outcome copyFile(const QString &sourceFile, PumpDatabase &target)
{
    Outcome outcome;
    for (const PumpTables::Table &table : PumpTables::all())
        outcome.tables << TableCount{table.name};
    for (const LogTable &table : logTables())
        outcome.tables << TableCount{table.name};

    if (!QFileInfo::exists(sourceFile)) {
        outcome.error = QStringLiteral("找不到要复制的数据库文件“%1”").arg(QFileInfo(sourceFile).absoluteFilePath());
        return outcome;
    }
    if (isAccessDatabaseFile(sourceFile)) {
        outcome.error = QStringLiteral("“%1”是旧版 Access 数据库文件，无法复制").arg(QFileInfo(sourceFile).absoluteFilePath());
        return outcome;
    }
    SourceFile source(sourceFile);
    SourceCodes codes;
    QString error;
    if (!source.open(&error) || !readCodes(source, &codes, &error)) {
        outcome.error = QStringLiteral("无法读取数据库文件“%1”：%2").arg(QFileInfo(sourceFile).absoluteFilePath(), error);
        return outcome;
    }
    if (const QString reason = target.unusableReason(); !reason.isEmpty()) {
        outcome.error = reason;
        return outcome;
    }

    LogRowCopier logCopier(target);
    QString readError;
    QList<Row> rows;
    // A code's log rows, read and copied; a failed read ends the transaction like a failed write.
    const auto copyLogRows = [&](const QString &code, QList<int> *copied) {
        for (const LogTable &table : logTables()) {
            if (!source.rows(table.name, table.columns, code, &rows, &readError)
                || !logCopier.copy(table, rows, &(*copied)[tableIndex(outcome, table.name)]))
                return false;
        }
        return true;
    };
    for (const QString &code : std::as_const(codes.pumps)) {
        bool alreadyThere = false;
        QList<int> copied(outcome.tables.size(), 0);
        const bool done = target.inTransaction(
            [&] {
                if (!pumpStored(target, code, &alreadyThere) || alreadyThere)
                    return false;
                for (const PumpTables::Table &table : PumpTables::all()) {
                    if (!source.rows(table.name, table.columns, code, &rows, &readError)
                        || !target.execEach(PumpStatements::insertInto(table.name), rows))
                        return false;
                    copied[tableIndex(outcome, table.name)] = int(rows.size());
                }
                return copyLogRows(code, &copied);
            },
            code);
        if (alreadyThere) {
            outcome.pumpsAlreadyThere << code;
            continue;
        }
        if (!done) {
            outcome.error = QStringLiteral("复制机身码为“%1”的泵时失败：%2")
                                .arg(code, readError.isEmpty() ? target.lastError() : readError);
            return outcome;
        }
        outcome.copiedPumps << code;
        for (qsizetype i = 0; i < copied.size(); ++i)
            outcome.tables[i].copied += copied.at(i);
    }

    // Log rows of no pump in the file: downloads that decoded no body code, lines of deleted pumps.
    QList<int> copied(outcome.tables.size(), 0);
    const bool done = target.inTransaction([&] {
        for (const QString &code : std::as_const(codes.logOnly))
            if (!copyLogRows(code, &copied))
                return false;
        return true;
    });
    if (!done) {
        outcome.error = QStringLiteral("复制日志时失败：%1").arg(readError.isEmpty() ? target.lastError() : readError);
        return outcome;
    }
    for (qsizetype i = 0; i < copied.size(); ++i)
        outcome.tables[i].copied += copied.at(i);

    // Counted again on the store, as another reader would see it.
    for (const PumpTables::Table &table : PumpTables::all()) {
        int &found = outcome.tables[tableIndex(outcome, table.name)].found;
        for (const QString &code : std::as_const(outcome.copiedPumps)) {
            const auto query = target.query(QStringLiteral("select count(*) from %1 where 机身码=?").arg(table.name), {code});
            if (!query || !query->next()) {
                outcome.error = QStringLiteral("核对服务器上的行数时失败：%1").arg(target.lastError());
                return outcome;
            }
            found += query->value(0).toInt();
        }
    }
    for (const LogTable &table : logTables()) {
        if (!logCopier.found(table, &outcome.tables[tableIndex(outcome, table.name)].found)) {
            outcome.error = QStringLiteral("核对服务器上的行数时失败：%1").arg(target.lastError());
            return outcome;
        }
    }
    outcome.counted = true;
    outcome.ok = outcome.countsMatch();
    if (!outcome.ok)
        outcome.error = QStringLiteral("复制后服务器上的行数与复制的行数不符");
    return outcome;
}

QStringList describe(const Outcome &outcome)
{
    QStringList lines;
    lines << QStringLiteral("已复制 %1 台泵%2").arg(outcome.copiedPumps.size())
                 .arg(outcome.copiedPumps.isEmpty() ? QString() : QStringLiteral("：") + outcome.copiedPumps.join(QStringLiteral("、")));
    if (!outcome.pumpsAlreadyThere.isEmpty())
        lines << QStringLiteral("服务器上已有、未复制（保持原样）的泵 %1 台：%2")
                     .arg(outcome.pumpsAlreadyThere.size())
                     .arg(outcome.pumpsAlreadyThere.join(QStringLiteral("、")));
    for (const TableCount &count : outcome.tables) {
        // A copy that stopped part way was never counted on the server.
        if (!outcome.counted) {
            lines << QStringLiteral("%1：复制 %2 行").arg(count.table).arg(count.copied);
            continue;
        }
        lines << QStringLiteral("%1：复制 %2 行，服务器上核对到 %3 行%4")
                     .arg(count.table)
                     .arg(count.copied)
                     .arg(count.found)
                     .arg(count.copied == count.found ? QString() : QStringLiteral("（不符）"));
    }
    return lines;
}

} // namespace StoreCopy
