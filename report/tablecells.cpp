/*
 * Draws one row of cells from left to right, each in the same font and height. A cell beyond the
 * end of texts is drawn empty, so an empty list gives just the frames.
 */
#include "tablecells.h"

#include "reportpage.h"

#include <QFontMetricsF>
#include <QPainter>


void drawCells(QPainter &painter, qreal x, qreal y, const QList<qreal> &widths, qreal height,
               const QStringList &texts, bool ruled, const QList<int> &rightAligned)
{
    // Measured for the painter's device: widths taken at screen resolution would elide at the
    // wrong place on a printer or in a PDF.
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (qsizetype i = 0; i < widths.size(); ++i) {
        const QRectF cell(x, y, widths.at(i), height);
        if (ruled)
            painter.drawRect(cell);
        const QRectF inside = cell.adjusted(ReportPage::cellPadding, 0, -ReportPage::cellPadding, 0);
        const QString text = i < texts.size() ? texts.at(i) : QString();
        const Qt::Alignment side = rightAligned.contains(int(i)) ? Qt::AlignRight : Qt::AlignLeft;
        painter.drawText(inside, side | Qt::AlignVCenter, metrics.elidedText(text, Qt::ElideRight, inside.width()));
        x += widths.at(i);
    }
}
