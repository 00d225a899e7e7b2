#pragma once

#include <QString>

class QPainter;

// A section's heading across the page's width at y, ruled under; leaves the text font set and
// returns where the section's content starts.
qreal sectionHeading(QPainter &painter, qreal y, const QString &text);
