#pragma once

#include <QList>
#include <QStringList>

class QPainter;

// One row of a ruled table: cells of the given widths from (x, y), each text elided to its cell;
// the cells numbered in rightAligned hold numbers and are aligned right. The painter's font and
// pen are used as they are.
void drawCells(QPainter &painter, qreal x, qreal y, const QList<qreal> &widths, qreal height,
               const QStringList &texts, bool ruled = true, const QList<int> &rightAligned = {});
