#pragma once

#include "basalchartgeometry.h"

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>

class QPainter;

namespace BasalChart {

// The fonts of the chart: hour and period labels (also measured for the scale), the scale
// values, and the title.
struct Fonts {
    QFont labels;
    QFont scale;
    QFont title;
};

// The chart's background in a W x H picture on any painter: the black axes, the red scale and
// grid, and the hour and period labels. The panel and the printed report both draw it.
// The scale runs from 0 to top.
void paintGrid(QPainter &painter, const Fonts &fonts, int width, int height, float top = panelTop);
// The total above the plot.
void paintTitle(QPainter &painter, const Fonts &fonts, const QList<float> &rates, int width);

} // namespace BasalChart

// Paints the chart's background for the panel: white, with the title and the grid. The bars
// are drawn on top of it by the panel.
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
