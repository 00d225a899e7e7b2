#pragma once

#include "bolustimes.h"
#include "basalbolussplit.h"

#include <QList>
#include <QString>

// One column of a bar chart: its label under the axis and its parts stacked bottom up.
struct BarSlot {
    QString label;
    QList<double> parts;
    bool flagged = false; // drawn with a red outline and a mark above
};

// Up to this many days every day is labelled; up to weeklyLabelDays only Mondays, beyond that
// only the first of each month ("2025-01").
inline constexpr int dailyLabelDays = 31;
inline constexpr int weeklyLabelDays = 120;

// One column per calendar day of the range, basal under bolus; a day without a total is an
// empty column, a day whose boluses exceed its total is flagged. Labels carry the year where
// the range crosses one.
QList<BarSlot> daySplitSlots(const BasalBolusSplit &split, const DayRange &range);
// The columns whose label is written: counted back from the newest, a label only where it clears
// the one written after it by gap; columns without a label are passed over.
QList<int> labelledColumns(const QList<BarSlot> &columns, double slotWidth, double labelWidth, double gap);
// One column per hour of the day, labelled 0 to 23.
QList<BarSlot> bolusHourSlots(const BolusTimes &times);
