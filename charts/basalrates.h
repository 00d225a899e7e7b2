#pragma once

#include <QList>
#include <QVariant>

class QSqlQuery;

// A stored rate as a number; anything that is not a finite number counts as 0.
float basalRate(const QVariant &stored);

// The 24 rates of the current row of a basal-rates query (columns 2 to 25).
QList<float> basalRatesOf(const QSqlQuery &row);
