#include "insightfigures.h"

#include "doseperweight.h"
#include "pumpcolumns.h"
#include "pumprecords.h"
#include "recordsource.h"

RangeAnchors rangeAnchors(const DataCoverage &coverage, const QList<DailyTotal> &totals)
{
    // Takes the last total as the newest, so totals must come oldest first.
    return {coverage.span.first, coverage.span.last, totals.isEmpty() ? QDate() : totals.last().date};
}

InsightFigures insightFigures(const PumpRecords &data, RangeChoice choice, const QDate &from, const QDate &to)
{
    return insightFigures(data, RangeRequest{choice, from, to});
}

InsightFigures insightFigures(const PumpRecords &data, const RangeRequest &request)
{
    ReadRecords source(data);
    InsightFigures figures;
    QString unused;
    insightFigures(data, source, request, &figures, &unused);
    return figures;
}

bool insightFigures(const PumpRecords &data, RecordSource &source, const RangeRequest &request,
                    InsightFigures *figures, QString *error)
{
    *figures = {};
    const RecordTime::Latest latestYear = data.latestYear();
    QList<QStringList> rows;
    // The range needs every table's coverage and the daily totals first; the figures over it then
    // take their tables again, one at a time.
    QList<TableCoverage> coverages;
    DailyTotals totals;
    for (const StoredTable *table : data.recordTables()) {
        if (!source.sortedRecords(*table, latestYear, &rows, error))
            return false;
        coverages << tableCoverage({table->name, table->columns, rows}, latestYear);
        if (table == &data.dailyTotalRecords)
            totals = latestDailyTotals(rows, latestYear);
    }
    rows.clear();
    figures->coverage = dataCoverage(coverages);
    figures->range = resolveRequest(request, rangeAnchors(figures->coverage, totals.days));

    QStringList basalRates;
    if (!data.basalRates.rows.isEmpty())
        basalRates = data.basalRates.rows.first().mid(BasalColumn::FirstPeriod, BasalColumn::periods);
    if (!source.sortedRecords(data.bolusRecords, latestYear, &rows, error))
        return false;
    figures->split = basalBolusSplit(totals.days, rows, basalRates, figures->range, latestYear);
    figures->storedWeight = PumpRecords::cell(data.registration, RegistrationColumn::Weight);
    figures->dosePerKilogram = dosePerKilogram(figures->split.meanTotal(), figures->storedWeight);
    figures->bolusTimes = bolusTimes(rows, figures->range, figures->coverage.recordedDays, latestYear);
    if (!source.sortedRecords(data.primingRecords, latestYear, &rows, error))
        return false;
    figures->siteChanges = siteChanges(rows, figures->range, latestYear);
    if (!source.sortedRecords(data.alarmRecords, latestYear, &rows, error))
        return false;
    figures->alarms = alarmWeeks(rows, figures->range, latestYear);
    return true;
}
