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
InsightFigures insightFigures(const PumpRecords &data, RangeChoice choice, const QDate &from = {},
                              const QDate &to = {});
