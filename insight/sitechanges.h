#pragma once

#include "dayrange.h"
#include "recordtime.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

// Infusion-set changes read from the 装药排气 records. A fill is the first priming record of a
// day or one more than 6 hours after the record before it; the rest belong to the same fill.
inline constexpr int fillGapHours = 6;
// An interval longer than this many days is flagged: the set stayed in too long.
inline constexpr double longestUsualSiteDays = 3.0;

struct SiteInterval {
    QDateTime from;
    QDateTime to;
    double days = 0;
    bool tooLong = false;
};

struct SiteChanges {
    QList<QDateTime> fills; // in the range, oldest first
    // Between consecutive fills, the first from the fill before the range when there is one: a
    // set worn into the range is judged by its whole wear.
    QList<SiteInterval> intervals;
    int tooLong = 0;
    std::optional<double> meanDays; // none without an interval
    std::optional<double> longestDays;
};

// Fills are found over all records, so a range that starts in the middle of one does not make
// a fill of its second priming.
SiteChanges siteChanges(const QList<QStringList> &primingRecords, const DayRange &range, const RecordTime::Latest &latestYear);
