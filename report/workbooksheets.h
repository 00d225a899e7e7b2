#pragma once

#include "pumprecords.h"
#include "rangerequest.h"
#include "recordtime.h"
#include "sheetcell.h"

#include <QList>
#include <QString>
#include <QStringList>

// One sheet of a pump's workbook: a header row, then rows of typed cells.
struct Sheet {
    QString name;
    QStringList headings;
    QList<QList<SheetCell>> rows;
};

// A pump's workbook as sheets, before any file is written.
namespace WorkbookSheets {

inline const QString overviewName = QStringLiteral("概览");

// A stored table's headings: its columns, with their units.
QStringList tableHeadings(const QString &table, const QStringList &columns);
// One stored row as cells, typed as tableSheet types them, each number with its own decimal places.
QList<SheetCell> rowCells(const QString &table, const QStringList &columns, const QStringList &headings,
                          const QStringList &row, bool records, const RecordTime::Latest &latestYear);
// A column's numbers are shown with the same decimal places, the most any of them has: decimals
// takes in the row's, applyDecimals gives them to a row.
void widenDecimals(QList<int> &decimals, const QList<SheetCell> &cells);
void applyDecimals(QList<SheetCell> &cells, const QList<int> &decimals);

// A stored table with its columns' units in the headings and each value typed: amounts as
// numbers, record dates and times and the stored clocks as dates and times, the rest as text.
// Records' dates are read with latestYear (PumpRecords::latestYear).
Sheet tableSheet(const StoredTable &table, bool records, const RecordTime::Latest &latestYear);
// One line for each text that had to be cut: which sheet, row and column, and how long it was.
QStringList cutNotes(const Sheet &sheet);
// The same for one row, row counted from 0 below the header.
QStringList cutNotes(const QString &sheetName, const QStringList &headings, qsizetype row, const QList<SheetCell> &cells);

} // namespace WorkbookSheets
