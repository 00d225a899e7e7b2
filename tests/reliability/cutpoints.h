#pragma once

#include <QList>
#include <QPair>

// Where a sweep cuts a link: byte counts from 1 to at most limit (and at most the link's length).
// boundaries are the points between the client's messages, found by watching an uncut run.
namespace CutPoints {

// Every step-th byte, and every byte within margin of a boundary; every byte when step is 1.
QList<qint64> singleCuts(const QList<qint64> &boundaries, qint64 length, qint64 limit, qint64 step, qint64 margin);
// Boundaries for the first cut, each with boundaries for the second (on the link opened next),
// every stride-th of them (1: every pair).
QList<QPair<qint64, qint64>> boundaryPairs(const QList<qint64> &boundaries, qint64 limit, int stride);

} // namespace CutPoints
