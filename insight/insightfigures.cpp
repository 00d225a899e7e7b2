#include "insightfigures.h"

#include "doseperweight.h"
#include "pumpcolumns.h"
#include "pumprecords.h"

RangeAnchors rangeAnchors(const DataCoverage &coverage, const QList<DailyTotal> &totals)
{
    return {coverage.span.first, coverage.span.last, totals.isEmpty() ? QDate() : totals.last().date};
}

InsightFigures insightFigures(const PumpRecords &data, RangeChoice choice, const QDate &from, const QDate &to)
{
    return insightFigures(data, RangeRequest{choice, from, to});
}

InsightFigures insightFigures(const PumpRecords &data, const RangeRequest &request)
{
    InsightFigures figures;
    const RecordTime::Latest latestYear = data.latestYear();
    figures.coverage = dataCoverage(data);
    const DailyTotals totals = latestDailyTotals(data.dailyTotalRecords.rows, latestYear);
    figures.range = resolveRequest(request, rangeAnchors(figures.coverage, totals.days));

    QStringList basalRates;
    if (!data.basalRates.rows.isEmpty())
        basalRates = data.basalRates.rows.first().mid(BasalColumn::FirstPeriod, BasalColumn::periods);
    figures.split = basalBolusSplit(totals.days, data.bolusRecords.rows, basalRates, figures.range, latestYear);
    figures.storedWeight = PumpRecords::cell(data.registration, RegistrationColumn::Weight);
    figures.dosePerKilogram = dosePerKilogram(figures.split.meanTotal(), figures.storedWeight);
    figures.bolusTimes = bolusTimes(data.bolusRecords.rows, figures.range, figures.coverage.recordedDays, latestYear);
    figures.siteChanges = siteChanges(data.primingRecords.rows, figures.range, latestYear);
    figures.alarms = alarmWeeks(data.alarmRecords.rows, figures.range, latestYear);
    return figures;
}
