#include "dailytotalchart.h"

#include "reportfonts.h"
#include "reportpage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace DailyTotalChart {

static constexpr qreal axisLeft = 90;   // room for the unit scale
static constexpr qreal axisBottom = 60; // room for the dates
static constexpr int scaleLines = 4;

// A round top for the scale just above the highest bar: 10, 15, 20, 25, 30, 40, 50, 60, 80, 100, ...
static double scaleTop(double highest)
{
    double unit = std::pow(10.0, std::floor(std::log10(std::max(highest, 1.0))));
    for (double factor : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (unit * factor >= highest)
            return unit * factor;
    return unit * 10;
}

void draw(QPainter &painter, const QRectF &area, const QList<DailyTotal> &totals)
{
    const QList<DailyTotal> shown = totals.mid(std::max<qsizetype>(0, totals.size() - maxDays));
    const QRectF plot = area.adjusted(axisLeft, 10, 0, -axisBottom);
    painter.save();
    painter.setFont(reportFont(ReportPage::smallFont - 4));
    double highest = 0;
    for (const DailyTotal &total : shown)
        highest = std::max(highest, total.units);
    const double top = scaleTop(highest);

    painter.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
    for (int line = 0; line <= scaleLines; ++line) {
        const qreal y = plot.bottom() - plot.height() * line / scaleLines;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(area.left(), y - 20, axisLeft - 10, 40), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(top * line / scaleLines, 'g', 4));
        painter.setPen(QPen(QColor(180, 180, 180), 1, Qt::DotLine));
    }
    painter.setPen(Qt::black);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    const qreal step = plot.width() / DailyTotalChart::maxDays;
    // Every date would crowd the axis; a label every few bars, counted back from the latest day,
    // keeps them legible.
    const int labelEvery = shown.size() > 16 ? 4 : shown.size() > 8 ? 2 : 1;
    const qsizetype last = shown.size() - 1;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const qreal barHeight = plot.height() * shown.at(i).units / top;
        const QRectF bar(plot.left() + i * step + step * 0.15, plot.bottom() - barHeight, step * 0.7, barHeight);
        painter.fillRect(bar, QColor(38, 110, 200));
        if ((last - i) % labelEvery == 0)
            painter.drawText(QRectF(plot.left() + i * step - step, plot.bottom() + 4, step * 3, axisBottom - 8),
                             Qt::AlignHCenter | Qt::AlignTop, shown.at(i).date.toString(QStringLiteral("MM-dd")));
    }
    painter.restore();
}

} // namespace DailyTotalChart
