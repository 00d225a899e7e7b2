#include "legacyimport.h"

#include "legacysave.h"
#include "legacysource.h"
#include "pumpcolumns.h"
#include "pumptables.h"

#include <QHash>

#include <memory>

namespace {

// Groups of pumps in file order, each of about recordsPerPass records, at least one pump.
QList<QList<const LegacyPump *>> passesOf(const LegacyPreview &preview, int recordsPerPass)
{
    QList<QList<const LegacyPump *>> passes;
    int records = 0;
    for (const LegacyPump &pump : preview.pumps) {
        if (pump.status == LegacyPump::Status::Problem)
            continue;
        if (passes.isEmpty() || (records > 0 && records + pump.recordTotal() > recordsPerPass)) {
            passes.append(QList<const LegacyPump *>());
            records = 0;
        }
        passes.last() << &pump;
        records += pump.recordTotal();
    }
    return passes;
}

// Reads the rows of one group's pumps from every table.
QList<LegacyPumpRows> rowsOf(LegacySource &source, const QList<const LegacyPump *> &pass, int *notFitting)
{
    QList<LegacyPumpRows> rows;
    QHash<QString, int> index;
    for (const LegacyPump *pump : pass) {
        index.insert(pump->bodyCode, int(rows.size()));
        LegacyPumpRows pumpRows;
        pumpRows.bodyCode = pump->bodyCode;
        pumpRows.userName = pump->userName;
        pumpRows.records.resize(LegacyPreview::recordTables().size());
        rows << pumpRows;
    }
    auto perPump = [&](const QString &table, QVariantList LegacyPumpRows::*member) {
        source.read(table, [&](const LegacyTable &found, const QStringList &row) {
            const auto at = index.constFind(found.bodyCode(row));
            if (at != index.constEnd())
                rows[*at].*member = found.storedRow(row, notFitting);
        });
    };
    perPump(PumpTables::parameters, &LegacyPumpRows::parameters);
    perPump(PumpTables::basalRates, &LegacyPumpRows::basalRates);
    perPump(PumpTables::registration, &LegacyPumpRows::registration);
    const QStringList &tables = LegacyPreview::recordTables();
    for (int table = 0; table < tables.size(); ++table)
        source.read(tables.at(table), [&](const LegacyTable &found, const QStringList &row) {
            const auto at = index.constFind(found.bodyCode(row));
            if (at != index.constEnd())
                rows[*at].records[table] << found.storedRow(row, notFitting);
        });
    return rows;
}

} // namespace

LegacyImportSummary importLegacyFile(LegacySource &source, const LegacyPreview &preview, PumpDatabase &db,
                                     const QString &fileName, const LegacyImportOptions &options)
{
    LegacyImportSummary summary;
    summary.notes = preview.notes;
    summary.recordsAdded = QList<int>(LegacyPreview::recordTables().size(), 0);
    for (const LegacyPump &pump : preview.pumps)
        if (pump.status == LegacyPump::Status::Problem)
            summary.refused << qMakePair(pump.bodyCode, pump.problem);
    const int total = int(preview.pumps.size() - summary.refused.size());
    int done = 0;
    for (const QList<const LegacyPump *> &pass : passesOf(preview, options.recordsPerPass)) {
        for (const LegacyPumpRows &rows : rowsOf(source, pass, &summary.notFitting)) {
            const LegacySaved saved = saveLegacyPump(db, rows, fileName);
            switch (saved.result) {
            case LegacySaved::Result::Added: ++summary.added; break;
            case LegacySaved::Result::Merged: ++summary.merged; break;
            case LegacySaved::Result::Unchanged: ++summary.unchanged; break;
            case LegacySaved::Result::Failed:
                summary.failure = QStringLiteral("机身码为“%1”的泵保存失败：%2").arg(rows.bodyCode, saved.error);
                summary.notImported = total - done;
                return summary;
            }
            for (int table = 0; table < summary.recordsAdded.size(); ++table)
                summary.recordsAdded[table] += saved.recordsAdded.at(table);
            ++done;
            if (options.progress && !options.progress(done, total) && done < total) {
                summary.cancelled = true;
                summary.notImported = total - done;
                return summary;
            }
        }
    }
    return summary;
}

QString LegacyImportSummary::text(const QString &fileName) const
{
    QStringList lines;
    lines << QStringLiteral("从“%1”导入：新泵 %2 台，合并 %3 台，无新记录 %4 台，未导入（有问题）%5 台。")
                 .arg(fileName)
                 .arg(added)
                 .arg(merged)
                 .arg(unchanged)
                 .arg(refused.size());
    QStringList perTable;
    const QStringList &tables = LegacyPreview::recordTables();
    for (int table = 0; table < tables.size(); ++table)
        perTable << QStringLiteral("%1 %2 条").arg(tables.at(table)).arg(recordsAdded.value(table));
    lines << QStringLiteral("新增记录：%1。").arg(perTable.join(QStringLiteral("，")));
    if (cancelled)
        lines << QStringLiteral("导入已取消：已导入的泵保留，其余 %1 台未导入。").arg(notImported);
    if (!failure.isEmpty())
        lines << QStringLiteral("%1。已导入的泵保留，其余 %2 台未导入。").arg(failure).arg(notImported);
    for (const auto &pump : refused)
        lines << QStringLiteral("未导入“%1”：%2").arg(pump.first, pump.second);
    if (notFitting > 0)
        lines << QStringLiteral("有 %1 个值不是本程序的存储格式，已按文件原样保存。").arg(notFitting);
    lines << notes;
    return lines.join(QLatin1Char('\n'));
}
