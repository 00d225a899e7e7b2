#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

// Paints the chart's background: white, with the title, the black axes, the red scale and grid,
// and the hour and period labels. The bars are drawn on top of it by the panel.
class BasalChartPicture
{
public:
    // width and height in device-independent pixels; the picture holds pixelRatio times as many.
    QPixmap paint(const QList<float> &rates, int width, int height, qreal pixelRatio = 1);

private:
    // Everything but the title depends on the size and the font only, so showing another pump
    // at the same size repaints just the title.
    QPixmap m_grid;
    QString m_gridFont;
};
