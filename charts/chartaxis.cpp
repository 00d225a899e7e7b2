#include "chartaxis.h"

#include "recordtime.h"

#include <algorithm>
#include <cmath>

namespace ChartAxis {

double scaleTop(double highest)
{
    double unit = std::pow(10.0, std::floor(std::log10(std::max(highest, 1.0))));
    for (double factor : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (unit * factor >= highest)
            return unit * factor;
    return unit * 10;
}

QString dateLabel(const QDate &date, bool withYear)
{
    return withYear ? RecordTime::dateText(date) : date.toString(QStringLiteral("MM-dd"));
}

} // namespace ChartAxis
