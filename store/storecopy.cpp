#include "storecopy.h"

#include "storedvalue.h"

#include "copysource.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstored.h"
#include "pumpstatements.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "storefile.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>

namespace StoreCopy {

namespace {

const QString noStoredAnswerText = QStringLiteral("数据库没有回答这台泵是否已保存");

// The body codes of the source: its pumps (rows in the seven tables) in the order they first
// appear, then the codes only the log tables name ('' for downloads that decoded none).
struct SourceCodes {
    QStringList pumps;
    QStringList logOnly;
};

bool readCodes(CopySource &source, SourceCodes *out, QString *error)
{
    QStringList codes;
    for (const CopiedTable &table : pumpTables()) {
        if (!source.codes(table.name, &codes, error))
            return false;
        for (const QString &code : std::as_const(codes))
            if (!out->pumps.contains(code))
                out->pumps << code;
    }
    for (const CopiedTable &table : logTables()) {
        if (!source.codes(table.name, &codes, error))
            return false;
        for (const QString &code : std::as_const(codes))
            if (!out->pumps.contains(code) && !out->logOnly.contains(code))
                out->logOnly << code;
    }
    return true;
}

// A row's key columns as the program stores them, so that equal rows compare equal.
Row keyOf(const CopiedTable &table, const Row &row)
{
    Row key;
    for (const QString &column : table.keyColumns)
        key << storedValue(row.value(table.columnNames().indexOf(column)));
    return key;
}

QString keyText(const Row &key)
{
    QStringList parts;
    for (const QVariant &value : key)
        parts << value.toString();
    return parts.join(QChar(0x1f));
}

// Copies the log rows not in the store yet, counting equal rows with multiplicity. The store's
// rows are read once per table, so that the check stays linear in their number.
class LogRowCopier
{
public:
    explicit LogRowCopier(PumpDatabase &target)
        : m_target(target)
    {
    }

    bool copy(const CopiedTable &table, const QList<Row> &rows, int *copied)
    {
        if (rows.isEmpty())
            return true;
        if (!m_target.requireTable(table.name))
            return false;
        if (!m_stored.contains(table.name) && !storedKeys(table, &m_stored[table.name]))
            return false;
        QHash<QString, int> &stored = m_stored[table.name];
        QHash<QString, int> seen;
        QList<Row> inserts;
        for (const Row &row : rows) {
            const QString key = keyText(keyOf(table, row));
            if (stored.value(key) < ++seen[key])
                inserts << row;
        }
        QStringList marks;
        for (qsizetype i = 0; i < table.columns.size(); ++i)
            marks << QStringLiteral("?");
        // The columns the server fills are left to it.
        const QString insert = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table.name, table.columnNames().join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        QList<Row> values;
        for (const Row &row : std::as_const(inserts)) {
            Row bound;
            for (const QVariant &value : row)
                bound << storedValue(value);
            values << bound;
        }
        if (!m_target.execEach(insert, values))
            return false;
        *copied += int(inserts.size());
        for (const Row &row : std::as_const(inserts)) {
            const Row key = keyOf(table, row);
            ++stored[keyText(key)];
            m_copiedKeys[table.name] << key;
        }
        return true;
    }

    // How many of the rows copied the store holds now, read afresh as another reader would.
    bool found(const CopiedTable &table, int *found)
    {
        QHash<QString, int> wanted;
        for (const Row &key : m_copiedKeys.value(table.name))
            ++wanted[keyText(key)];
        *found = 0;
        if (wanted.isEmpty())
            return true;
        QHash<QString, int> stored;
        if (!storedKeys(table, &stored))
            return false;
        for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
            *found += std::min(stored.value(it.key()), it.value());
        return true;
    }

private:
    // How often each key occurs in the store's table, in one select.
    bool storedKeys(const CopiedTable &table, QHash<QString, int> *counts)
    {
        const auto query =
            m_target.query(QStringLiteral("select %1 from %2").arg(table.keyColumns.join(QStringLiteral(", ")), table.name));
        if (!query)
            return false;
        const int columns = int(table.keyColumns.size());
        while (query->next()) {
            Row key;
            for (int column = 0; column < columns; ++column)
                key << storedValue(query->value(column));
            ++(*counts)[keyText(key)];
        }
        return true;
    }

    PumpDatabase &m_target;
    QHash<QString, QList<Row>> m_copiedKeys; // without the bytes, for the count afterwards
    QHash<QString, QHash<QString, int>> m_stored; // per table: how often each key is in the store
};

int tableIndex(const Outcome &outcome, const QString &table)
{
    for (qsizetype i = 0; i < outcome.tables.size(); ++i)
        if (outcome.tables.at(i).table == table)
            return int(i);
    return -1;
}

// Rows read for one body code, table by table, in the order of pumpTables() and logTables().
struct CodeRows {
    QList<QList<Row>> pumpRows;
    QList<QList<Row>> logRows;
    int logRowCount() const
    {
        int count = 0;
        for (const QList<Row> &rows : logRows)
            count += int(rows.size());
        return count;
    }
};

// One run of the copy: each pump in its own transaction, then the log rows of codes without a
// pump in the file, then the count on the store. Everything of a code is read and checked before
// anything of it is sent.
class FileCopy
{
public:
    FileCopy(CopySource &source, PumpDatabase &target, Outcome *outcome)
        : m_source(source), m_target(target), m_logCopier(target), m_outcome(*outcome)
    {
    }

    // False when the copy has to stop (outcome.error says why); a refused pump is only noted. A
    // pump's COMMIT may go with the next pump's first message (see commitHeld()).
    bool copyPump(const QString &code)
    {
        CodeRows rows;
        switch (read(code, true, &rows)) {
        case CopySource::Read::Failed: return false;
        case CopySource::Read::Refused: return true;
        case CopySource::Read::Done: break;
        }
        bool alreadyThere = false;
        QList<int> copied(m_outcome.tables.size(), 0);
        // The check under the lock goes with the BEGIN: its answer decides whether anything is written.
        const bool done = m_target.inTransactionAfterRead(
            pumpStoredSelect(code),
            [&](const SelectAnswer &check) {
                if (!storedIn(check, &alreadyThere))
                    return m_target.refuse(noStoredAnswerText);
                if (alreadyThere)
                    return false;
                for (qsizetype i = 0; i < pumpTables().size(); ++i) {
                    const CopiedTable &table = pumpTables().at(i);
                    if (!m_target.execEach(PumpStatements::insertInto(table.name), rows.pumpRows.at(i)))
                        return false;
                    copied[tableIndex(m_outcome, table.name)] = int(rows.pumpRows.at(i).size());
                }
                return copyLogRows(rows, &copied);
            },
            code, [this](bool saved) { m_heldFailed = !settle(m_held.code, m_held.copied, saved); });
        // The pump before, its COMMIT sent with this one's BEGIN, was not saved: this one was not begun.
        if (m_heldFailed)
            return false;
        if (alreadyThere) {
            m_outcome.pumpsAlreadyThere << code;
            return true;
        }
        if (done && m_target.commitIsHeld()) {
            m_held = HeldPump{code, copied};
            return true;
        }
        return settle(code, copied, done);
    }

    // Sends the last pump's COMMIT, when it waits; false when that pump was not saved.
    bool commitHeld()
    {
        m_target.commitHeld();
        return !m_heldFailed;
    }

    // Log rows of no pump in the file: downloads that decoded no body code, lines of deleted
    // pumps. Those of a code the store holds as a pump are not the file's to add to that pump's
    // history: they would stand beside the store's own downloads as if they had happened there.
    bool copyLogRowsWithoutPump(const QStringList &codes)
    {
        QList<int> copied(m_outcome.tables.size(), 0);
        int ofStoredPumps = 0;
        bool readFailed = false;
        const bool done = m_target.inTransaction([&] {
            for (const QString &code : codes) {
                CodeRows rows;
                const CopySource::Read result = read(code, false, &rows);
                readFailed = result == CopySource::Read::Failed;
                if (readFailed)
                    return false;
                if (result == CopySource::Read::Refused)
                    continue;
                bool stored = false;
                if (!code.isEmpty() && !pumpStored(m_target, code, &stored))
                    return false;
                if (stored)
                    ofStoredPumps += rows.logRowCount();
                else if (!copyLogRows(rows, &copied))
                    return false;
            }
            return true;
        });
        if (!done) {
            if (!readFailed)
                m_outcome.error = QStringLiteral("复制日志时失败：%1").arg(m_target.lastError());
            return false;
        }
        m_outcome.logRowsOfStoredPumps += ofStoredPumps;
        addCopied(copied);
        return true;
    }

    // Counted again on the store, as another reader would see it.
    bool recount()
    {
        // A slice of codes per select: a round trip each, and within any backend's bound on values.
        constexpr qsizetype codesPerSelect = 500;
        for (const CopiedTable &table : pumpTables()) {
            int &found = m_outcome.tables[tableIndex(m_outcome, table.name)].found;
            for (qsizetype first = 0; first < m_outcome.copiedPumps.size(); first += codesPerSelect) {
                const QStringList codes = m_outcome.copiedPumps.mid(first, codesPerSelect);
                const QStringList marks(codes.size(), QStringLiteral("?"));
                const auto query = m_target.query(QStringLiteral("select count(*) from %1 where 机身码 in (%2)")
                                                      .arg(table.name, marks.join(QStringLiteral(", "))),
                                                  QVariantList(codes.cbegin(), codes.cend()));
                if (!query || !query->next())
                    return countFailed();
                found += query->value(0).toInt();
            }
        }
        for (const CopiedTable &table : logTables())
            if (!m_logCopier.found(table, &m_outcome.tables[tableIndex(m_outcome, table.name)].found))
                return countFailed();
        return true;
    }

private:
    // After the pump's COMMIT (done: it saved). Its answer lost, the pump being there now is the
    // copy, as the recount at the end checks row by row. False when the copy has to stop.
    bool settle(const QString &code, const QList<int> &copied, bool done)
    {
        if (!done && m_target.outcomeUnknown()) {
            const QString unknown = m_target.lastError();
            bool there = false;
            if (!pumpStored(m_target, code, &there))
                stop(QStringLiteral("复制机身码为“%1”的泵时：%2").arg(code, unknown));
            else if (!there)
                stop(QStringLiteral("复制机身码为“%1”的泵时失败：与数据库服务器的连接断开了，这台泵未复制。").arg(code));
            if (!there)
                return false;
        } else if (!done) {
            stop(QStringLiteral("复制机身码为“%1”的泵时失败：%2").arg(code, m_target.lastError()));
            return false;
        }
        m_outcome.copiedPumps << code;
        addCopied(copied);
        return true;
    }

    // The first reason the copy stopped is the one told.
    void stop(const QString &error)
    {
        if (m_outcome.error.isEmpty())
            m_outcome.error = error;
    }

    CopySource::Read read(const QString &code, bool withPumpTables, CodeRows *rows)
    {
        QString message;
        const auto readTables = [&](const QList<CopiedTable> &tables, QList<QList<Row>> *into) {
            for (const CopiedTable &table : tables) {
                QList<Row> tableRows;
                if (const CopySource::Read result = m_source.rows(table, code, &tableRows, &message);
                    result != CopySource::Read::Done)
                    return result;
                into->append(tableRows);
            }
            return CopySource::Read::Done;
        };
        CopySource::Read result = withPumpTables ? readTables(pumpTables(), &rows->pumpRows) : CopySource::Read::Done;
        if (result == CopySource::Read::Done)
            result = readTables(logTables(), &rows->logRows);
        if (result == CopySource::Read::Refused)
            m_outcome.refused << message;
        if (result == CopySource::Read::Failed)
            m_outcome.error = QStringLiteral("读取机身码为“%1”的数据时失败：%2").arg(code, message);
        return result;
    }

    bool copyLogRows(const CodeRows &rows, QList<int> *copied)
    {
        for (qsizetype i = 0; i < logTables().size(); ++i) {
            const CopiedTable &table = logTables().at(i);
            if (!m_logCopier.copy(table, rows.logRows.at(i), &(*copied)[tableIndex(m_outcome, table.name)]))
                return false;
        }
        return true;
    }

    void addCopied(const QList<int> &copied)
    {
        for (qsizetype i = 0; i < copied.size(); ++i)
            m_outcome.tables[i].copied += copied.at(i);
    }

    bool countFailed()
    {
        m_outcome.error = QStringLiteral("核对服务器上的行数时失败：%1").arg(m_target.lastError());
        return false;
    }

    // The pump whose COMMIT waits, and what it copied.
    struct HeldPump {
        QString code;
        QList<int> copied;
    };

    CopySource &m_source;
    PumpDatabase &m_target;
    LogRowCopier m_logCopier;
    Outcome &m_outcome;
    HeldPump m_held;
    bool m_heldFailed = false;
};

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
    const PumpStore::LongWork largeBatches(target.store());
    Outcome outcome;
    for (const CopiedTable &table : pumpTables())
        outcome.tables << TableCount{table.name};
    for (const CopiedTable &table : logTables())
        outcome.tables << TableCount{table.name};

    const QString shownPath = QFileInfo(sourceFile).absoluteFilePath();
    if (!QFileInfo::exists(sourceFile)) {
        outcome.error = QStringLiteral("找不到要复制的数据库文件“%1”").arg(shownPath);
        return outcome;
    }
    if (const QString reason = notADatabaseFileReason(sourceFile); !reason.isEmpty()) {
        outcome.error = reason;
        return outcome;
    }
    if (isAccessDatabaseFile(sourceFile)) {
        outcome.error = QStringLiteral("“%1”是旧版 Access 数据库文件，无法复制").arg(shownPath);
        return outcome;
    }
    CopySource source(sourceFile);
    SourceCodes codes;
    QString error;
    if (!source.open(&error) || !readCodes(source, &codes, &error)) {
        outcome.error = QStringLiteral("无法读取数据库文件“%1”：%2").arg(shownPath, error);
        return outcome;
    }
    if (const QString reason = target.unusableReason(); !reason.isEmpty()) {
        outcome.error = reason;
        return outcome;
    }

    FileCopy copy(source, target, &outcome);
    for (const QString &code : std::as_const(codes.pumps))
        if (!copy.copyPump(code)) {
            // A pump done before the one that stopped the copy is saved all the same.
            copy.commitHeld();
            return outcome;
        }
    if (!copy.commitHeld() || !copy.copyLogRowsWithoutPump(codes.logOnly) || !copy.recount())
        return outcome;
    outcome.counted = true;
    outcome.ok = outcome.countsMatch() && outcome.refused.isEmpty();
    if (!outcome.countsMatch())
        outcome.error = QStringLiteral("复制后服务器上的行数与复制的行数不符");
    else if (!outcome.refused.isEmpty())
        outcome.error = QStringLiteral("数据库文件中有 %1 处本程序不会写入的内容，相关的泵或日志未复制").arg(outcome.refused.size());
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
    if (outcome.logRowsOfStoredPumps > 0)
        lines << QStringLiteral("未复制：%1 行日志属于服务器上已有的泵").arg(outcome.logRowsOfStoredPumps);
    for (const QString &refusal : outcome.refused)
        lines << QStringLiteral("未复制：%1").arg(refusal);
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
