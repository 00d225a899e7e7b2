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
inline constexpr float panelTop = 6.0f;  // the panel's scale; a higher rate rises above it

// Width of one period's column.
float xStep(int width);
// Pixels per tenth of a unit on a scale from 0 to top.
float yScale(int height, float top = panelTop);
// Pixels between two scale lines.
float yStep(int height);
// The y of the rate 0.0 line.
int plotBottom(int height);

// The bar of a period (0-23): stands on the 0.0 line, 3 pixels clear of its column's sides.
QRectF barRect(int period, float rate, int width, int height, float top = panelTop);
// Whether a bar rises above the picture's top edge (a rate far above the scale).
bool leavesPicture(const QRectF &bar);
// A scale for every rate: the highest rounded up to a whole unit, never below the panel's 6.0.
float scaleTopFor(const QList<float> &rates);

QString barToolTip(int period, float rate);
// Summed in list order as a float, like the pump's own total.
float total(const QList<float> &rates);
QString title(const QList<float> &rates);
// Every how many periods the hour and period labels are drawn: 1 while the widest label fits its
// column, else the smallest divisor of 24 whose span holds it, so the labels never overlap.
int labelStride(float columnWidth, int widestLabel);
// The label under period k's column: "(k+1)".
QString periodLabel(int period);

// The scale value of a line: step 0 is the top ("6.0"), step 12 is "0.0".
QString scaleLabel(int step, float top = panelTop);

} // namespace BasalChart
