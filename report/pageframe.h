#pragma once

#include <QDateTime>
#include <QString>

class QPainter;

// What every page's header and footer say.
struct PageFrame {
    QString userName;
    QString bodyCode;
    QDateTime printedAt;
};

// Header: the report's title, the user's name and the body code; footer: when it was printed and
// the page number.
void drawPageFrame(QPainter &painter, const PageFrame &frame, int page, int pages);
