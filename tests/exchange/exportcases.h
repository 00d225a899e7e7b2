#pragma once

#include "exchangepumps.h"
#include "rangerequest.h"

#include <QTest>

// The exports every peer test reads: each test pump over all its records, and the history pump
// over a week in the middle of its records (across the change to summer time in America/New_York).
inline void addExportCases()
{
    QTest::addColumn<int>("pump");
    QTest::addColumn<RangeRequest>("range");
    QTest::newRow("history, all records") << 0 << RangeRequest{RangeChoice::All, {}, {}};
    QTest::newRow("history, one week") << 0 << RangeRequest{RangeChoice::Custom, QDate(2025, 3, 5), QDate(2025, 3, 11)};
    QTest::newRow("history, last 7 days") << 0 << RangeRequest{RangeChoice::Last7Days, {}, {}};
    QTest::newRow("unregistered, all records") << 1 << RangeRequest{RangeChoice::All, {}, {}};
}

Q_DECLARE_METATYPE(RangeRequest)
