#pragma once

#include "barslot.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

// Columns of stacked parts over a scale from 0, labels thinned so that they never overlap.
class StackedBarChart : public QWidget
{
    Q_OBJECT

public:
    explicit StackedBarChart(const QString &title, const QString &unit, const QStringList &partNames,
                             const QList<QColor> &partColours, QWidget *parent = nullptr);

    void setColumns(const QList<BarSlot> &columns);
    // A chart of counts: its scale steps in whole numbers.
    void setWholeSteps(bool whole) { wholeSteps = whole; }
    const QList<BarSlot> &shownColumns() const { return bars; }
    QSize minimumSizeHint() const override;
    // Where each written label's text lies, as painted at the chart's present size.
    QList<QRectF> labelRects() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF plotArea(const QFontMetrics &metrics) const;
    int widestLabel(const QFontMetrics &metrics) const;
    QString title;
    QString unit;
    QStringList partNames;
    QList<QColor> partColours;
    QList<BarSlot> bars;
    bool wholeSteps = false;
};
