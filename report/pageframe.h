#pragma once

#include "dayrange.h"

#include <QDateTime>
#include <QString>

class QPainter;

// What every page's header and footer say.
struct PageFrame {
    QString userName;
    QString bodyCode;
    QDateTime printedAt;
    DayRange range; // the days the report's figures cover
};

// "范围：2025-01-01 至 2025-01-31", as the header prints it.
QString pageRangeText(const DayRange &range);

// Header: the report's title, the range, the user's name and the body code; footer: when it was printed and
// the page number.
void drawPageFrame(QPainter &painter, const PageFrame &frame, int page, int pages);
