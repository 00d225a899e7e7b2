#pragma once

#include <QList>

// The values of a chart's scale lines, from 0 to the top, for a highest bar. A chart of counts
// (boluses per hour) steps in whole numbers: "0.75 次" is no count anyone gave.
QList<double> chartScale(double highest, int lines, bool wholeSteps);
