#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

// A stored rate as a number; anything that is not a finite number counts as 0.
float basalRate(const QVariant &stored);

// The 24 rates of a stored basal-rates row (BasalColumn).
QList<float> basalRatesOf(const QVariantList &row);
