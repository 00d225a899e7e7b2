#include "accesschecker.h"

#include "accessfile.h"
#include "legacypreview.h"
#include "legacysource.h"
#include "pumpcolumns.h"
#include "pumptables.h"

#include <QHash>
#include <QRegularExpression>

QString checkAccessFile(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    QString error;
    std::unique_ptr<AccessFile> file = AccessFile::openBytes(bytes, &error);
    if (!file)
        return error.isEmpty() ? QStringLiteral("refused without a reason") : QString();
    LegacySource source(*file);
    const LegacyPreview preview = previewLegacyFile(source, nullptr);
    static const QRegularExpression bodyCode(QStringLiteral("^[0-9A-Fa-f]{11}$"));
    QHash<QString, const LegacyPump *> pumps;
    for (const LegacyPump &pump : preview.pumps) {
        if (pumps.contains(pump.bodyCode))
            return QStringLiteral("pump %1 listed twice").arg(pump.bodyCode);
        pumps.insert(pump.bodyCode, &pump);
        if (pump.status == LegacyPump::Status::Problem && pump.problem.isEmpty())
            return QStringLiteral("pump %1 refused without a reason").arg(pump.bodyCode);
        if (pump.status != LegacyPump::Status::Problem && !bodyCode.match(pump.bodyCode).hasMatch())
            return QStringLiteral("pump %1 would be imported").arg(pump.bodyCode);
    }
    QString violation;
    for (const PumpTables::Table &table : PumpTables::all()) {
        const int index = int(LegacyPreview::recordTables().indexOf(table.name));
        QHash<QString, int> counted;
        source.read(table.name, [&](const LegacyTable &found, const QStringList &row) {
            int notFitting = 0;
            const QVariantList stored = found.storedRow(row, &notFitting);
            const QString code = found.bodyCode(row);
            const LegacyPump *pump = pumps.value(code);
            if (!violation.isEmpty())
                return;
            if (!pump)
                violation = QStringLiteral("%1: a row of pump %2 the preview did not list").arg(table.name, code);
            else if (stored.size() != table.columns.size())
                violation = QStringLiteral("%1: a row of %2 values").arg(table.name).arg(stored.size());
            else if (index >= 0 && pump->status != LegacyPump::Status::Problem
                     && stored.at(RecordColumn::Number).typeId() != QMetaType::LongLong)
                violation = QStringLiteral("%1: record number %2 of pump %3 would be stored")
                                .arg(table.name, stored.at(RecordColumn::Number).toString(), code);
            ++counted[code];
        });
        if (!violation.isEmpty())
            return violation;
        if (index < 0)
            continue;
        for (const LegacyPump &pump : preview.pumps)
            if (counted.value(pump.bodyCode) != pump.records.at(index))
                return QStringLiteral("%1: pump %2 has %3 records, the preview counted %4")
                    .arg(table.name, pump.bodyCode)
                    .arg(counted.value(pump.bodyCode))
                    .arg(pump.records.at(index));
    }
    return {};
}
