#pragma once

#include "pumprecords.h"
#include "rangerequest.h"

#include <QDateTime>

class QPagedPaintDevice;

// Paints the whole report of a pump onto a PDF writer or a printer: the summary page, the 概览
// page of the range, its calendar, the visits side by side, then the four record tables; every
// page's header names the range. The device's page is set to A4 portrait without margins (the page
// has its own).
// False when the device cannot be painted on.
bool paintReport(QPagedPaintDevice &device, const PumpRecords &data, const QDateTime &printedAt,
                 const RangeRequest &range = {});

// How many pages the report of this pump has.
int reportPageCount(const PumpRecords &data, const RangeRequest &range = {});
