#include "basalchartgeometry.h"

namespace BasalChart {

float xStep(int width)
{
    return float(width - 2 * sideMargin) / periods;
}

float yScale(int height)
{
    return float(height - plotTop - bottomMargin) / 60;
}

float yStep(int height)
{
    return float(height - plotTop - bottomMargin) / scaleSteps;
}

int plotBottom(int height)
{
    return height - bottomMargin;
}

QRectF barRect(int period, float rate, int width, int height)
{
    const float step = xStep(width);
    const float barHeight = rate * 10 * yScale(height);
    return QRectF(period * step + 3 + plotLeft, plotBottom(height) - barHeight, step - 6, barHeight);
}

QString barToolTip(int period, float rate)
{
    return QStringLiteral("%1-%2:  %3U").arg(period).arg(period + 1).arg(double(rate), 0, 'g', 6);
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
    return QStringLiteral("基础总量:%1").arg(double(total(rates)), 0, 'g', 6);
}

int labelStride(float columnWidth, int widestLabel)
{
    // A 20 pixel column with a 30 pixel label gives 2, since 40 holds it; when even 12 columns are
    // too narrow, one label remains.
    for (int stride : {1, 2, 3, 4, 6, 8, 12})
        if (stride * columnWidth >= widestLabel)
            return stride;
    return periods;
}

QString periodLabel(int period)
{
    return QStringLiteral("(%1)").arg(period + 1);
}

QString scaleLabel(int step)
{
    return QString::number(6.0 - 0.5 * step, 'f', 1);
}

} // namespace BasalChart
