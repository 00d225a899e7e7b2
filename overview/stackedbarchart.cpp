#include "stackedbarchart.h"

#include "chartscale.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

// Counts the steps between the lines; with the one at zero, five lines are drawn.
constexpr int scaleLines = 4;
constexpr int margin = 6;
constexpr int axisLeft = 44;
constexpr int legendBox = 10;
constexpr qreal barShare = 0.7;
constexpr qreal labelGap = 8;
constexpr int leastWidth = 360;
constexpr int leastHeight = 180;
const QColor gridColour(190, 190, 190);
const QColor flagColour(200, 0, 0);

// The start value must be 0.0: std::accumulate sums in its type, and a plain 0 would cut off the
// fractions. A bar without parts has height 0.
double heightOf(const BarSlot &slot)
{
    return std::accumulate(slot.parts.cbegin(), slot.parts.cend(), 0.0);
}

} // namespace

StackedBarChart::StackedBarChart(const QString &title, const QString &unit, const QStringList &partNames,
                                 const QList<QColor> &partColours, QWidget *parent)
    : QWidget(parent), title(title), unit(unit), partNames(partNames), partColours(partColours)
{
}

void StackedBarChart::setColumns(const QList<BarSlot> &columns)
{
    bars = columns;
    update();
}

QSize StackedBarChart::minimumSizeHint() const
{
    return {leastWidth, leastHeight};
}

int StackedBarChart::widestLabel(const QFontMetrics &metrics) const
{
    int widest = 0;
    for (const BarSlot &slot : bars)
        widest = std::max(widest, metrics.horizontalAdvance(slot.label));
    return widest;
}

// Right of the plot there is room for half of the newest column's label, centred under it.
QRectF StackedBarChart::plotArea(const QFontMetrics &metrics) const
{
    const int line = metrics.height();
    const int right = margin + (widestLabel(metrics) + 1) / 2;
    return QRectF(axisLeft, margin + 2 * line, width() - axisLeft - right, height() - 4 * line - 2 * margin);
}

QList<QRectF> StackedBarChart::labelRects() const
{
    const QFontMetrics metrics = fontMetrics();
    const QRectF plot = plotArea(metrics);
    QList<QRectF> rects;
    if (bars.isEmpty() || plot.width() <= 0)
        return rects;
    const qreal slotWidth = plot.width() / bars.size();
    for (int i : labelledColumns(bars, slotWidth, widestLabel(metrics), labelGap)) {
        const qreal centre = plot.left() + slotWidth * (i + 0.5);
        const int advance = metrics.horizontalAdvance(bars.at(i).label);
        rects << QRectF(centre - advance / 2.0, plot.bottom() + margin / 2.0, advance, metrics.height());
    }
    return rects;
}

void StackedBarChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QFontMetrics metrics = painter.fontMetrics();
    const int line = metrics.height();

    // Title on the left of the top line, the legend on its right.
    painter.setPen(Qt::black);
    painter.drawText(QRect(margin, margin, width() - 2 * margin, line), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1（%2）").arg(title, unit));
    int legendRight = width() - margin;
    for (qsizetype part = partNames.size() - 1; part >= 0 && partNames.size() > 1; --part) {
        const int textWidth = metrics.horizontalAdvance(partNames.at(part));
        legendRight -= textWidth;
        painter.drawText(QRect(legendRight, margin, textWidth, line), Qt::AlignVCenter, partNames.at(part));
        legendRight -= legendBox + margin;
        painter.fillRect(QRect(legendRight, margin + (line - legendBox) / 2, legendBox, legendBox),
                         partColours.at(part));
        legendRight -= 2 * margin;
    }

    const QRectF plot = plotArea(metrics);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    double highest = 0;
    for (const BarSlot &slot : bars)
        highest = std::max(highest, heightOf(slot));
    const QList<double> scale = chartScale(highest, scaleLines, wholeSteps);
    const double top = scale.last();
    for (int step = 0; step <= scaleLines; ++step) {
        const qreal y = plot.bottom() - plot.height() * step / scaleLines;
        painter.setPen(QPen(gridColour, 1, Qt::DotLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - line / 2.0, axisLeft - margin, line), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(scale.at(step), 'g', 4));
    }
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    if (bars.isEmpty()) {
        painter.drawText(plot, Qt::AlignCenter, QStringLiteral("无记录"));
        return;
    }

    const qreal slotWidth = plot.width() / bars.size();
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const BarSlot &slot = bars.at(i);
        const qreal left = plot.left() + slotWidth * i + slotWidth * (1 - barShare) / 2;
        qreal bottom = plot.bottom();
        for (qsizetype part = 0; part < slot.parts.size(); ++part) {
            const qreal barHeight = plot.height() * slot.parts.at(part) / top;
            painter.fillRect(QRectF(left, bottom - barHeight, slotWidth * barShare, barHeight), partColours.at(part));
            bottom -= barHeight;
        }
        if (slot.flagged) {
            painter.setPen(QPen(flagColour, 2));
            painter.drawRect(QRectF(left, bottom, slotWidth * barShare, plot.bottom() - bottom));
            painter.drawText(QRectF(left - slotWidth, bottom - line, slotWidth * (2 + barShare), line),
                             Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("!"));
            painter.setPen(Qt::black);
        }
    }
    const QList<int> labelled = labelledColumns(bars, slotWidth, widestLabel(metrics), labelGap);
    const QList<QRectF> rects = labelRects();
    for (qsizetype i = 0; i < labelled.size() && i < rects.size(); ++i)
        painter.drawText(rects.at(i).adjusted(-margin, 0, margin, 0), Qt::AlignHCenter, bars.at(labelled.at(i)).label);
}
