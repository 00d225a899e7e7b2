#pragma once

#include "downloadeddata.h"

#include <QList>
#include <QString>

// One stored value that differs between two downloads of a pump.
struct ValueChange {
    int column = 0;   // in its table's row: ParameterColumn, or BasalColumn for a basal period
    QString name;     // the column's name: 餐前量限制值, 时段4
    QString previous; // as stored
    QString current;
};

struct DownloadChanges {
    QList<ValueChange> parameters;   // in column order
    QList<ValueChange> basalPeriods; // in period order

    bool isEmpty() const { return parameters.isEmpty() && basalPeriods.isEmpty(); }
};

// The pump's settings that differ, compared as the texts a save stores. The system time is left
// out: the clock moves between any two downloads.
DownloadChanges compareDownloads(const DownloadedData &previous, const DownloadedData &current);
