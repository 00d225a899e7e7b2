#pragma once

#include "pumprecords.h"
#include "recordtime.h"
#include "reportpagination.h"

class QPainter;

// One page of a record table: its title ("（续）" on continued pages), the column names with
// their units and the page's rows, dates and amounts in the form the user reads (dates read
// with latestYear, PumpRecords::latestYear), a text that is no date or number as stored.
void drawDetailPage(QPainter &painter, const StoredTable &table, const DetailPage &page, const RecordTime::Latest &latestYear);
