#pragma once

#include <QList>

// One page of a detail table: which table, which of its rows.
struct DetailPage {
    int table = 0;
    int firstRow = 0;
    int rowCount = 0;
    bool continued = false; // not the table's first page
};

// The detail pages after the summary: each table starts on a new page, rows are never split,
// and a table without rows still gets one page.
QList<DetailPage> detailPages(const QList<int> &rowCounts, int rowsPerPage);
