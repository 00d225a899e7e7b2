/*
 * Cuts each table into runs of at most rowsPerPage rows.
 */
#include "reportpagination.h"

#include <algorithm>

QList<DetailPage> detailPages(const QList<int> &rowCounts, int rowsPerPage)
{
    QList<DetailPage> pages;
    for (int table = 0; table < rowCounts.size(); ++table) {
        const int rows = rowCounts.at(table);
        int first = 0;
        // An empty table still gets one page; 100 rows at 43 give 43, 43 and 14.
        do {
            const int count = std::min(rowsPerPage, rows - first);
            pages << DetailPage{table, first, count, first > 0};
            first += count;
        } while (first < rows);
    }
    return pages;
}
