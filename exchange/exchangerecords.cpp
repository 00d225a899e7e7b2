#include "exchangerecords.h"

#include "pumpcolumns.h"
#include "pumprecords.h"
#include "recordtime.h"

#include <QHash>
#include <QUuid>

// The namespace of every id this program gives an exported record.
static const QUuid recordNamespace(QStringLiteral("{6f1c2a8e-3d4b-5e6f-8a9b-0c1d2e3f4a5b}"));

QString recordId(const QString &bodyCode, const QString &table, const QStringList &row, int sameBefore)
{
    const QString name = QStringList{bodyCode, table, row.value(RecordColumn::Date), row.value(RecordColumn::Time),
                                     row.value(RecordColumn::Value), QString::number(sameBefore)}
                             .join(QLatin1Char('|'));
    return QUuid::createUuidV5(recordNamespace, name).toString(QUuid::WithoutBraces);
}

static QList<ExchangeRecord> recordsOf(const StoredTable &table, const QString &bodyCode, const ExchangeRecords &into,
                                       const RecordTime::Latest &latestYear, bool numeric, int *undated, int *uncountable)
{
    QList<ExchangeRecord> records;
    QHash<QString, int> seen; // identical records so far, over the whole history
    for (const QStringList &row : table.rows) {
        const QString key = row.mid(RecordColumn::Date).join(QLatin1Char('|'));
        const int sameBefore = seen[key]++;
        const QDateTime pumpTime = RecordTime::moment(row.value(RecordColumn::Date), row.value(RecordColumn::Time), latestYear);
        if (!pumpTime.isValid()) {
            ++*undated;
            continue;
        }
        if (!into.figures.range.contains(pumpTime.date()))
            continue;
        ExchangeRecord record{table.name, pumpTime, into.clock.instant(pumpTime), row.value(RecordColumn::Value), 0,
                              recordId(bodyCode, table.name, row, sameBefore), false, sameBefore};
        if (numeric) {
            bool ok = false;
            record.amount = record.value.toDouble(&ok);
            if (!ok) {
                ++*uncountable;
                continue;
            }
        }
        records << record;
    }
    return records;
}

ExchangeRecords exchangeRecords(const PumpRecords &data, const RangeRequest &range, const QByteArray &currentZone)
{
    ExchangeRecords records;
    records.clock = exchangeClock(data, currentZone);
    records.figures = insightFigures(data, range);
    const RecordTime::Latest latestYear = data.latestYear();
    records.boluses = recordsOf(data.bolusRecords, data.bodyCode, records, latestYear, true, &records.undated, &records.uncountable);
    records.dailyTotals = recordsOf(data.dailyTotalRecords, data.bodyCode, records, latestYear, true, &records.undated,
                                    &records.uncountable);
    records.primings = recordsOf(data.primingRecords, data.bodyCode, records, latestYear, true, &records.undated,
                                 &records.uncountable);
    records.alarms = recordsOf(data.alarmRecords, data.bodyCode, records, latestYear, false, &records.undated, &records.uncountable);
    // The first record of each fill the site-change rule finds.
    QList<QDateTime> fills = records.figures.siteChanges.fills;
    for (ExchangeRecord &priming : records.primings)
        if (fills.removeOne(priming.pumpTime))
            priming.siteChange = true;
    return records;
}
