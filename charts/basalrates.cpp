#include "basalrates.h"

#include "basalchartgeometry.h"
#include "pumpcolumns.h"

#include <QSqlQuery>

#include <cmath>

float basalRate(const QVariant &stored)
{
    bool ok = false;
    const float rate = stored.toFloat(&ok);
    // "nan" and "inf" parse as numbers but would wreck the total and the bar geometry.
    return ok && std::isfinite(rate) ? rate : 0.0f;
}

QList<float> basalRatesOf(const QSqlQuery &row)
{
    QList<float> rates;
    for (int period = 0; period < BasalChart::periods; ++period)
        rates << basalRate(row.value(BasalColumn::FirstPeriod + period));
    return rates;
}
