#include "dailytotalchart.h"

#include "chartaxis.h"
#include "columnunits.h"
#include "reportfonts.h"
#include "reportpage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DailyTotalChart {

using namespace ReportPage::DailyChart;

static constexpr int scaleLines = 4;
// Fewer days than this still get bars of this width, not a few wide blocks.
static constexpr int narrowestSlots = 7;
static constexpr qreal barShare = 0.7;

QDate firstShownDay(const QList<DailyTotal> &totals)
{
    return std::max(totals.first().date, totals.last().date.addDays(1 - maxDays));
}

QList<int> labelledSlots(int days, qreal slotWidth, qreal labelWidth)
{
    // If a label with its gap takes 2.3 slots, every third day is labelled: 7 days give slots 0, 3
    // and 6.
    const int every = std::max(1, int(std::ceil((labelWidth + labelGap) / slotWidth)));
    QList<int> labelled;
    for (int slot = days - 1; slot >= 0; slot -= every)
        labelled.prepend(slot);
    return labelled;
}

static void drawScale(QPainter &painter, const QRectF &area, const QRectF &plot, double top)
{
    const QPen grid(QColor(180, 180, 180), 1, Qt::DotLine);
    for (int line = 0; line <= scaleLines; ++line) {
        const qreal y = plot.bottom() - plot.height() * line / scaleLines;
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        // Four significant digits are enough for quarters of a top such as 15: 3.75, 7.5, 11.25.
        painter.drawText(QRectF(area.left(), y - scaleTextHeight / 2, axisLeft - scaleGap, scaleTextHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(top * line / scaleLines, 'g', 4));
    }
    painter.drawText(QRectF(area.left(), area.top(), axisLeft - scaleGap, axisTop), Qt::AlignRight | Qt::AlignVCenter,
                     ColumnUnits::insulin);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

void draw(QPainter &painter, const QRectF &area, const QList<DailyTotal> &totals)
{
    const QDate first = firstShownDay(totals);
    const QDate last = totals.last().date;
    const int days = int(first.daysTo(last)) + 1;
    const QRectF plot = area.adjusted(axisLeft, axisTop, -axisRight, -axisBottom);
    painter.save();
    painter.setFont(reportFont(ReportPage::chartFont));
    double highest = 0;
    for (const DailyTotal &total : totals)
        if (total.date >= first)
            highest = std::max(highest, total.units);
    const double top = ChartAxis::scaleTop(highest);
    drawScale(painter, area, plot, top);

    const qreal step = plot.width() / std::max(days, narrowestSlots);
    for (const DailyTotal &total : totals) {
        if (total.date < first)
            continue;
        const qreal barHeight = plot.height() * total.units / top;
        const qreal x = plot.left() + first.daysTo(total.date) * step;
        painter.fillRect(QRectF(x + step * (1 - barShare) / 2, plot.bottom() - barHeight, step * barShare, barHeight),
                         QColor(38, 110, 200));
    }
    const bool withYear = first.year() != last.year();
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal labelWidth = metrics.horizontalAdvance(ChartAxis::dateLabel(last, withYear));
    for (int slot : labelledSlots(days, step, labelWidth)) {
        const qreal centre = plot.left() + (slot + 0.5) * step;
        painter.drawText(QRectF(centre - labelWidth, plot.bottom() + labelDrop, 2 * labelWidth, axisBottom - 2 * labelDrop),
                         Qt::AlignHCenter | Qt::AlignTop, ChartAxis::dateLabel(first.addDays(slot), withYear));
    }
    painter.restore();
}

} // namespace DailyTotalChart
