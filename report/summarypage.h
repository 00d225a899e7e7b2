#pragma once

#include "pumpreportdata.h"
#include "pumpsummary.h"

class QPainter;

// The report's first page. Every part has a fixed place and size and long texts are cut to
// their cells, so whatever the data the summary fits on this one page.
void drawSummaryPage(QPainter &painter, const PumpReportData &data, const PumpSummary &summary);
