#pragma once

#include "alarmweeks.h"
#include "basalbolussplit.h"
#include "bolustimes.h"
#include "datacoverage.h"
#include "dayrange.h"
#include "rangerequest.h"
#include "sitechanges.h"

#include <optional>

struct PumpRecords;
class RecordSource;

// Everything the overview shows of one pump over one range, from its stored rows only.
struct InsightFigures {
    DayRange range;
    DataCoverage coverage; // of all stored records, whatever the range
    BasalBolusSplit split;
    QString storedWeight; // as registered, whether or not it is used
    std::optional<double> dosePerKilogram;
    BolusTimes bolusTimes;
    SiteChanges siteChanges;
    AlarmWeeks alarms;
};

RangeAnchors rangeAnchors(const DataCoverage &coverage, const QList<DailyTotal> &totals);

InsightFigures insightFigures(const PumpRecords &data, const RangeRequest &request);
// The same with the records taken from source one table at a time (data holds the other tables):
// a long history is never held whole. False when a table could not be read; error says why.
bool insightFigures(const PumpRecords &data, RecordSource &source, const RangeRequest &request,
                    InsightFigures *figures, QString *error);
InsightFigures insightFigures(const PumpRecords &data, RangeChoice choice, const QDate &from = {},
                              const QDate &to = {});
