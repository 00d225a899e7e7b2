#pragma once

#include "insightfigures.h"

class QPainter;

// The report's 概览 page: the split, dose per kilogram, bolus times, site changes, weekly alarms
// and data coverage of the chosen range, each with its unit. Returns the y below the last section.
qreal drawOverviewPage(QPainter &painter, const InsightFigures &figures);
