#pragma once

#include "pumprecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// Small hand-made pumps for the figures' tests.

inline constexpr int downloadYear = 2025;

// Records written compactly: "2025-01-05 08:00 6.5; 2025-01-06 21:30 低电量报警". A date that
// already has the stored form (e.g. "1a年05月23日") is kept as it is, as are its time and value.
QList<QStringList> records(const QString &compact);

// A pump with the given record tables, downloaded in downloadYear, weighing weight.
PumpRecords pump(const QString &totals, const QString &boluses, const QString &primings = {},
                 const QString &alarms = {}, const QString &weight = {});
