#pragma once

#include <QList>
#include <QRectF>
#include <QString>

// Where the parts of the 24-period basal chart go in a W x H picture. The plot runs from
// x = 25 to W - 25 and from y = 20 (rate 6.0) down to y = H - 30 (rate 0.0).
namespace BasalChart {

inline constexpr int periods = 24;
inline constexpr int plotLeft = 25;
inline constexpr int plotTop = 20;
inline constexpr int sideMargin = 25;   // plot edge to picture edge, left and right
inline constexpr int bottomMargin = 30; // rate 0.0 line to picture bottom
inline constexpr int scaleSteps = 12;   // 6.0 down to 0.0 by 0.5

// Width of one period's column.
float xStep(int width);
// Pixels per tenth of a unit.
float yScale(int height);
// Pixels between two scale lines.
float yStep(int height);
// The y of the rate 0.0 line.
int plotBottom(int height);

// The bar of a period (0-23): stands on the 0.0 line, 3 pixels clear of its column's sides.
QRectF barRect(int period, float rate, int width, int height);

QString barToolTip(int period, float rate);
// Summed in list order as a float, like the pump's own total.
float total(const QList<float> &rates);
QString title(const QList<float> &rates);
// Every how many periods the hour and period labels are drawn: 1 while the widest label fits its
// column, else the smallest divisor of 24 whose span holds it, so the labels never overlap.
int labelStride(float columnWidth, int widestLabel);
// The label under period k's column: "(k+1)".
QString periodLabel(int period);

// The scale value of a line: step 0 is "6.0", step 12 is "0.0".
QString scaleLabel(int step);

} // namespace BasalChart
