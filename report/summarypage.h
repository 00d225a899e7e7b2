#pragma once

#include "insightfigures.h"
#include "pumprecords.h"
#include "pumpsummary.h"

class QPainter;

// The report's first page. Every part has a fixed place and size and long texts are cut to
// their cells, so whatever the data the summary fits on this one page; the last section holds
// the chosen range's basal/bolus split and dose per kilogram. Returns the y below it.
qreal drawSummaryPage(QPainter &painter, const PumpRecords &data, const PumpSummary &summary,
                      const InsightFigures &figures);
