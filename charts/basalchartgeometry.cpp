#include "basalchartgeometry.h"

#include <algorithm>
#include <cmath>

namespace BasalChart {

float xStep(int width)
{
    return float(width - 2 * sideMargin) / periods;
}

// Tenths of a unit per unit.
static constexpr float tenths = 10;

float yScale(int height, float top)
{
    return float(height - plotTop - bottomMargin) / (top * tenths);
}

float yStep(int height)
{
    return float(height - plotTop - bottomMargin) / scaleSteps;
}

int plotBottom(int height)
{
    return height - bottomMargin;
}

QRectF barRect(int period, float rate, int width, int height, float top)
{
    const float step = xStep(width);
    const float barHeight = rate * tenths * yScale(height, top);
    return QRectF(period * step + 3 + plotLeft, plotBottom(height) - barHeight, step - 6, barHeight);
}

QString barToolTip(int period, float rate)
{
    return QStringLiteral("%1-%2:  %3 U/h").arg(period).arg(period + 1).arg(double(rate), 0, 'g', 6);
}

float total(const QList<float> &rates)
{
    float sum = 0;
    for (float rate : rates)
        sum += rate;
    return sum;
}

QString title(const QList<float> &rates)
{
    // The scale has no room for its unit: the title names it.
    return QStringLiteral("基础总量:%1 U（基础率 U/h）").arg(double(total(rates)), 0, 'g', 6);
}

int labelStride(float columnWidth, int widestLabel)
{
    for (int stride : {1, 2, 3, 4, 6, 8, 12})
        if (stride * columnWidth >= widestLabel)
            return stride;
    return periods;
}

QString periodLabel(int period)
{
    return QStringLiteral("(%1)").arg(period + 1);
}

bool leavesPicture(const QRectF &bar)
{
    return bar.normalized().top() < 0;
}

float scaleTopFor(const QList<float> &rates)
{
    float top = panelTop;
    for (float rate : rates)
        top = std::max(top, std::ceil(rate));
    return top;
}

QString scaleLabel(int step, float top)
{
    return QString::number(double(top) * (scaleSteps - step) / scaleSteps, 'f', 1);
}

} // namespace BasalChart
