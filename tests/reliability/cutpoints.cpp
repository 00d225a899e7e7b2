#include "cutpoints.h"

#include <QSet>

#include <algorithm>

namespace CutPoints {

QList<qint64> singleCuts(const QList<qint64> &boundaries, qint64 length, qint64 limit, qint64 step, qint64 margin)
{
    const qint64 last = std::min(length, limit);
    QSet<qint64> points;
    for (qint64 point = step; point <= last; point += step)
        points << point;
    for (qint64 boundary : boundaries)
        for (qint64 point = boundary - margin; point <= boundary + margin; ++point)
            if (point >= 1 && point <= last)
                points << point;
    QList<qint64> sorted(points.begin(), points.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

QList<QPair<qint64, qint64>> boundaryPairs(const QList<qint64> &boundaries, qint64 limit, int stride)
{
    QList<qint64> within;
    for (qint64 boundary : boundaries)
        if (boundary >= 1 && boundary <= limit)
            within << boundary;
    QList<QPair<qint64, qint64>> pairs;
    for (qint64 first : within)
        for (qsizetype second = 0; second < within.size(); second += stride)
            pairs << qMakePair(first, within.at(second));
    return pairs;
}

} // namespace CutPoints
