#include "legacypreview.h"

#include "pumpdatabase.h"
#include "pumpstored.h"
#include "legacysource.h"
#include "pumpcolumns.h"
#include "pumptables.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

int LegacyPump::recordTotal() const
{
    return std::accumulate(records.cbegin(), records.cend(), 0);
}

const QStringList &LegacyPreview::recordTables()
{
    static const QStringList tables{PumpTables::bolusRecords, PumpTables::dailyTotalRecords,
                                    PumpTables::primingRecords, PumpTables::alarmRecords};
    return tables;
}

int LegacyPreview::count(LegacyPump::Status status) const
{
    return int(std::count_if(pumps.cbegin(), pumps.cend(), [status](const LegacyPump &pump) {
        return pump.status == status;
    }));
}

QList<int> LegacyPreview::recordTotals(LegacyPump::Status status) const
{
    QList<int> totals(recordTables().size(), 0);
    for (const LegacyPump &pump : pumps)
        if (pump.status == status)
            for (int table = 0; table < totals.size(); ++table)
                totals[table] += pump.records.at(table);
    return totals;
}

QString LegacyPreview::statusText(LegacyPump::Status status)
{
    switch (status) {
    case LegacyPump::Status::New: return QStringLiteral("新泵");
    case LegacyPump::Status::Stored: return QStringLiteral("已有（将合并）");
    case LegacyPump::Status::Problem: return QStringLiteral("有问题");
    }
    return {};
}

namespace {

// The codes a pump reports.
bool isBodyCode(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Fa-f]{11}$"));
    return pattern.match(code).hasMatch();
}

class Pumps
{
public:
    LegacyPump &of(const QString &bodyCode)
    {
        auto found = m_index.constFind(bodyCode);
        if (found != m_index.constEnd())
            return m_pumps[*found];
        m_index.insert(bodyCode, int(m_pumps.size()));
        LegacyPump pump;
        pump.bodyCode = bodyCode;
        pump.records = QList<int>(LegacyPreview::recordTables().size(), 0);
        m_pumps << pump;
        return m_pumps.last();
    }
    QList<LegacyPump> &all() { return m_pumps; }

private:
    QHash<QString, int> m_index;
    QList<LegacyPump> m_pumps;
};

void refuse(LegacyPump &pump, const QString &problem)
{
    if (pump.problem.isEmpty())
        pump.problem = problem;
}

} // namespace

LegacyPreview previewLegacyFile(LegacySource &source, PumpDatabase *db)
{
    Pumps pumps;
    QHash<QString, int> parameterRows;
    for (const QString &table : {PumpTables::parameters, PumpTables::basalRates, PumpTables::registration}) {
        QHash<QString, int> rows;
        source.read(table, [&](const LegacyTable &found, const QStringList &row) {
            LegacyPump &pump = pumps.of(found.bodyCode(row));
            if (++rows[pump.bodyCode] == 2)
                refuse(pump, QStringLiteral("该泵在文件中出现两次（表“%1”）").arg(table));
            if (table == PumpTables::registration) {
                pump.userName = found.stored(RegistrationColumn::UserName, row).value.toString();
                pump.downloadTime = found.stored(RegistrationColumn::DownloadTime, row).value.toString();
            }
        });
        if (table == PumpTables::parameters)
            parameterRows = rows;
    }
    const QStringList &recordTables = LegacyPreview::recordTables();
    for (int index = 0; index < recordTables.size(); ++index)
        source.read(recordTables.at(index), [&](const LegacyTable &found, const QStringList &row) {
            LegacyPump &pump = pumps.of(found.bodyCode(row));
            ++pump.records[index];
            const LegacyValue::Stored number = found.stored(RecordColumn::Number, row);
            if (!number.fits)
                refuse(pump, QStringLiteral("表“%1”中的序号“%2”不是整数")
                                 .arg(recordTables.at(index), number.value.toString()));
        });
    LegacyPreview preview;
    preview.notes = source.notes();
    for (LegacyPump &pump : pumps.all()) {
        if (!isBodyCode(pump.bodyCode))
            pump.problem = QStringLiteral("机身码“%1”不是 11 位十六进制数字").arg(pump.bodyCode);
        else if (!parameterRows.contains(pump.bodyCode))
            refuse(pump, QStringLiteral("文件中没有该泵的仪器参数"));
        bool stored = false;
        // Unread is not "not stored": the pump is shown with the reason instead.
        if (pump.problem.isEmpty() && db && !pumpStored(*db, pump.bodyCode, &stored))
            pump.problem = QStringLiteral("无法查明数据库中是否已有该泵：%1").arg(db->lastError());
        if (!pump.problem.isEmpty())
            pump.status = LegacyPump::Status::Problem;
        else if (stored)
            pump.status = LegacyPump::Status::Stored;
        preview.pumps << pump;
    }
    return preview;
}
