#pragma once

#include <QList>
#include <QPixmap>

// The chart's background: white, with the title, the black axes, the red scale and grid,
// and the hour and period labels. The bars are drawn on top of it by the panel.
QPixmap basalChartPicture(const QList<float> &rates, int width, int height);
