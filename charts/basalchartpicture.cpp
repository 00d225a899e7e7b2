#include "basalchartpicture.h"

#include "basalchartgeometry.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>

namespace BasalChart {

static void drawScale(QPainter &painter, const QFontMetrics &metrics, const QFont &font, QPen red, int width,
                      int height, float top)
{
    painter.save();
    painter.setFont(font);
    const float step = yStep(height);
    const int right = width - sideMargin;
    painter.drawLine(plotLeft, plotTop, plotLeft, plotBottom(height));
    painter.drawLine(right, plotTop, right, plotBottom(height));
    // Text is measured with the label font's metrics even though it is drawn smaller.
    const int lineHeight = metrics.ascent() + metrics.descent() + 1;
    for (int j = 0; j <= scaleSteps; ++j) {
        red.setStyle(Qt::SolidLine);
        painter.setPen(red);
        const float y = j * step + plotTop;
        const int line = int(y);
        const int baseline = int(lineHeight / 3 + y);
        painter.drawLine(plotLeft - 5, line, plotLeft, line);
        painter.drawText(2, baseline, scaleLabel(j, top));
        painter.drawLine(right, line, right + 5, line);
        painter.drawText(right + 5, baseline, scaleLabel(j, top));
        if (j != 0 && j != scaleSteps) {
            red.setStyle(Qt::DotLine);
            painter.setPen(red);
        }
        painter.drawLine(plotLeft, line, right, line);
    }
    painter.restore();
}

static void drawHours(QPainter &painter, const QFontMetrics &metrics, QPen red, int width, int height)
{
    painter.save();
    const float step = xStep(width);
    const float half = step * 0.5f;
    red.setStyle(Qt::DotLine);
    painter.setPen(red);
    const int stride = labelStride(step, metrics.horizontalAdvance(periodLabel(periods - 1)));
    for (int k = 0; k < periods; ++k) {
        const float left = k * step + plotLeft;
        const int x = int(left);
        painter.drawLine(x, plotTop, x, plotBottom(height));
        if (k % stride != 0)
            continue;
        const float centre = left + half;
        const QString hour = QStringLiteral("%1").arg(k);
        const QString period = periodLabel(k);
        painter.drawText(int(centre - metrics.horizontalAdvance(hour) / 2), height - 20, hour);
        painter.drawText(int(centre - metrics.horizontalAdvance(period) / 2), height - 8, period);
    }
    painter.restore();
}

void paintGrid(QPainter &painter, const Fonts &fonts, int width, int height, float top)
{
    painter.save();
    painter.setFont(fonts.labels);
    const QFontMetrics metrics = painter.fontMetrics();
    const QPen red(QColor(255, 0, 0), 1);
    drawScale(painter, metrics, fonts.scale, red, width, height, top);
    drawHours(painter, metrics, red, width, height);
    painter.restore();
}

void paintTitle(QPainter &painter, const Fonts &fonts, const QList<float> &rates, int width)
{
    const QString text = title(rates);
    painter.save();
    const QFontMetrics metrics = painter.fontMetrics();
    painter.setFont(fonts.title);
    painter.drawText(width / 2 - metrics.horizontalAdvance(text) / 2, 15, text);
    painter.restore();
}

} // namespace BasalChart

static BasalChart::Fonts panelFonts()
{
    const QFont song(QStringLiteral("宋体"), 10);
    QFont scale = song;
    scale.setPointSize(8);
    return {QGuiApplication::font(), scale, song};
}

QPixmap BasalChartPicture::paint(const QList<float> &rates, int width, int height, qreal pixelRatio)
{
    const QString fontKey = QGuiApplication::font().key();
    if (m_grid.deviceIndependentSize() != QSizeF(width, height) || m_grid.devicePixelRatio() != pixelRatio
        || m_gridFont != fontKey) {
        // Painted at the screen's own resolution, so a scaled display shows sharp lines and text.
        m_grid = QPixmap(QSize(width, height) * pixelRatio);
        m_grid.setDevicePixelRatio(pixelRatio);
        m_gridFont = fontKey;
        // A view not yet laid out can have no area at all; there is nothing to paint then.
        if (m_grid.isNull())
            return m_grid;
        m_grid.fill(Qt::white);
        QPainter painter(&m_grid);
        BasalChart::paintGrid(painter, panelFonts(), width, height);
    }
    QPixmap picture = m_grid;
    if (picture.isNull())
        return picture;
    QPainter painter(&picture);
    BasalChart::paintTitle(painter, panelFonts(), rates, width);
    return picture;
}
