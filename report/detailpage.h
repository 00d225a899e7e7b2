#pragma once

#include "pumpreportdata.h"
#include "reportpagination.h"

class QPainter;

// One page of a record table: its title ("（续）" on continued pages), the column names and the
// page's rows with every value as stored.
void drawDetailPage(QPainter &painter, const StoredTable &table, const DetailPage &page);
