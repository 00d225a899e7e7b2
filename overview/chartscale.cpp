#include "chartscale.h"

#include "chartaxis.h"

#include <algorithm>
#include <cmath>

QList<double> chartScale(double highest, int lines, bool wholeSteps)
{
    double top = ChartAxis::scaleTop(highest);
    if (wholeSteps) {
        // The least whole step that reaches the highest bar.
        const double step = std::max(1.0, std::ceil(highest / lines));
        top = step * lines;
    }
    QList<double> values;
    for (int line = 0; line <= lines; ++line)
        values << top * line / lines;
    return values;
}
