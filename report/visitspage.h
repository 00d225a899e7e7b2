#pragma once

#include "visitrows.h"

#include <QList>
#include <QString>

class QPainter;

// The rows of one page of the visits side by side.
struct VisitPage {
    int firstRow = 0;
    int rowCount = 0;
    bool continued = false;
};

// A row's height on the page: as many lines as its fullest cell.
int visitRowHeight(const VisitRow &row);
// Rows of the given heights onto pages of room each. Rows are never split; a row taller than a
// page still gets a page of its own.
QList<VisitPage> visitPages(const QList<int> &rowHeights, int room);
// The pages of these visits on the report. A pump without any saved download (its rows copied
// from another database) has no page; one whose log rows were all left out, or whose log could
// not be read (unread), has one that says so.
QList<VisitPage> visitPages(const Visits &visits, const QString &unread);

// One page: the title, what the averages cover and what was left out (or why the download log
// could not be read), the headings and the page's rows.
void drawVisitsPage(QPainter &painter, const Visits &visits, const QString &unread, const VisitPage &page);
