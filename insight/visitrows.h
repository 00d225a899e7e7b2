#pragma once

#include "dayrange.h"
#include "downloadchanges.h"
#include "downloadlog.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The figures are taken over the days before a download: the day of the download itself is not
// over yet, and the pump writes a day's total at its end.
inline constexpr int visitDays = 14;

// One saved download of a pump, as a doctor compares it with the others.
struct VisitRow {
    QDateTime pumpTime; // the pump's clock at the download; invalid when it named no real moment
    QDateTime logged;   // when the download was saved
    DayRange days;      // the visitDays days before the download; empty without a valid clock
    std::optional<double> meanTotal; // U/day over the days with a total
    std::optional<double> meanBasal;
    std::optional<double> meanBolus;
    std::optional<double> basalPercent;
    std::optional<double> bolusPercent;
    std::optional<double> bolusesPerDay; // over the days the download's records cover
    std::optional<double> meanSiteDays;  // days between fills
    std::optional<double> programmedBasal; // the sum of the 24 rates
    bool oldest = false; // no earlier download to compare with
    DownloadChanges changes; // from the earlier download to this one
};

struct Visits {
    QList<VisitRow> rows; // newest first by the pump's clock
    int leftOut = 0; // log rows that no longer decode whole, or decode to another pump
    // Saved downloads that were a capture stored again (a re-import): the same pump clock as an
    // earlier one, so the same visit, listed once.
    int reimports = 0;
};

// One row per saved download of bodyCode, from its log rows with their bytes.
Visits visitRows(const QList<DownloadLog::Entry> &savedRows, const QString &bodyCode);
