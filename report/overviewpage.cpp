#include "overviewpage.h"

#include "insighttexts.h"
#include "recordtime.h"
#include "reportfonts.h"
#include "reportpage.h"
#include "sectionheading.h"
#include "tablecells.h"

#include <QPainter>

#include <algorithm>

using namespace ReportPage;
using namespace ReportPage::Summary;
using namespace ReportPage::Overview;

namespace {

const QColor bolusColour(38, 110, 200);

// Lines one under the other, each cut to the page's width; returns the y below them.
qreal lines(QPainter &painter, qreal y, const QStringList &texts)
{
    for (const QString &text : texts) {
        drawCells(painter, left, y, {fullWidth}, lineHeight, {text}, false);
        y += lineHeight;
    }
    return y;
}

// Boluses per hour of the day as bars, with a count scale and every third hour written under it.
void hourChart(QPainter &painter, const QRectF &area, const BolusTimes &times)
{
    const QRectF plot = area.adjusted(hourAxisLeft, hourAxisTop, 0, -hourAxisBottom);
    // perHour needs an entry for each hour of the day: an empty one has no maximum to read, and
    // the bar loop below indexes it by hour.
    const int highest = *std::max_element(times.perHour.begin(), times.perHour.end());
    // Rounded up to a multiple of the line count so that each scale label is a whole number. With
    // 4 lines, a highest of 9 gives 12 and the labels 0, 3, 6, 9, 12. The lower bound keeps top
    // above zero when there are no boluses, as the bar heights are divided by it.
    const int top = std::max(hourScaleLines, (highest + hourScaleLines - 1) / hourScaleLines * hourScaleLines);
    painter.save();
    painter.setFont(reportFont(chartFont));
    painter.setPen(Qt::lightGray);
    for (int line = 1; line <= hourScaleLines; ++line) {
        const qreal y = plot.bottom() - plot.height() * line / hourScaleLines;
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setPen(Qt::black);
    for (int line = 0; line <= hourScaleLines; ++line) {
        const qreal y = plot.bottom() - plot.height() * line / hourScaleLines;
        painter.drawText(QRectF(area.left(), y - hourAxisTop / 2, hourAxisLeft - cellPadding, hourAxisTop),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(top * line / hourScaleLines));
    }
    painter.drawText(QRectF(area.left(), area.top(), hourAxisLeft - cellPadding, hourAxisTop),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("次"));
    const qreal step = plot.width() / hoursPerDay;
    for (int hour = 0; hour < hoursPerDay; ++hour) {
        const qreal height = plot.height() * times.perHour.at(hour) / top;
        const qreal x = plot.left() + hour * step;
        painter.fillRect(QRectF(x + step * (1 - hourBarShare) / 2, plot.bottom() - height, step * hourBarShare, height),
                         bolusColour);
        // The box reaches to the next labelled hour, since the text may be wider than one slot.
        if (hour % hourLabelEvery == 0)
            painter.drawText(QRectF(x, plot.bottom(), step * hourLabelEvery, hourAxisBottom),
                             Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("%1时").arg(hour));
    }
    // Drawn after the bars so that their fill does not cover the axis.
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.restore();
}

qreal bolusTimesBlock(QPainter &painter, qreal y, const BolusTimes &times)
{
    y = sectionHeading(painter, y, QStringLiteral("大剂量时间（每小时次数）"));
    hourChart(painter, QRectF(left, y, hourChartWidth, hourChartHeight), times);
    qreal textY = y;
    for (const QString &text : InsightText::bolusTimes(times)) {
        drawCells(painter, windowTextLeft, textY, {windowTextWidth}, lineHeight, {text}, false);
        textY += lineHeight;
    }
    return y + hourChartHeight;
}

// The most frequent alarms per week over the newest weeks of the range; what is left out is said.
qreal alarmBlock(QPainter &painter, qreal y, const AlarmWeeks &weeks, const DayRange &range)
{
    y = sectionHeading(painter, y, QStringLiteral("每周报警次数（次）"));
    if (weeks.series.isEmpty())
        return lines(painter, y, {QStringLiteral("范围内无报警记录")});
    const qsizetype firstWeek = std::max<qsizetype>(0, weeks.weekStarts.size() - alarmWeekColumns);
    const QList<QDate> shownWeeks = weeks.weekStarts.mid(firstWeek);
    // Ten weeks never hold a date twice, and the page's header gives the year.
    QList<qreal> widths{alarmNameWidth};
    QList<QStringList> head{{QStringLiteral("报警（周一至周日）")}};
    QList<int> numbers;
    bool anyCut = false;
    for (const QDate &week : shownWeeks) {
        numbers << int(widths.size());
        widths << alarmWeekWidth;
        head << InsightText::weekHeading(week, range, false);
        anyCut = anyCut || weekDaysIn(week, range).days() < daysPerWeek;
    }
    numbers << int(widths.size());
    widths << alarmTotalWidth;
    head << QStringList{QStringLiteral("合计")};
    painter.setFont(reportFont(chartFont));
    drawCells(painter, left, y, widths, alarmHeadHeight, {}, true);
    for (int line = 0; line < alarmHeadLines; ++line) {
        QStringList texts;
        for (const QStringList &lines : head)
            texts << lines.value(line);
        drawCells(painter, left, y + alarmHeadPadding + line * alarmHeadLineHeight, widths, alarmHeadLineHeight, texts,
                  false, numbers);
    }
    painter.setFont(reportFont(smallFont));
    y += alarmHeadHeight;
    for (const AlarmSeries &series : weeks.series.mid(0, alarmRows)) {
        QStringList row{InsightText::alarmName(series.name)};
        for (int count : series.perWeek.mid(firstWeek))
            row << QString::number(count);
        row << QString::number(series.total);
        drawCells(painter, left, y, widths, lineHeight, row, true, numbers);
        y += lineHeight;
    }
    QStringList notes;
    if (firstWeek > 0)
        notes << QStringLiteral("只列出最近 %1 周（合计为整个范围）").arg(alarmWeekColumns);
    if (anyCut)
        notes << QStringLiteral("“仅N天”：报告范围只含该周的 N 天");
    if (weeks.series.size() > alarmRows)
        notes << QStringLiteral("另有 %1 种报警未列出").arg(weeks.series.size() - alarmRows);
    painter.setFont(reportFont(textFont));
    return notes.isEmpty() ? y : lines(painter, y, {notes.join(QStringLiteral("；"))});
}

} // namespace

qreal drawOverviewPage(QPainter &painter, const InsightFigures &figures)
{
    qreal y = sectionHeading(painter, bodyTop, QStringLiteral("概览：%1").arg(InsightText::range(figures.range)));
    y = sectionHeading(painter, y + sectionGap, QStringLiteral("基础量与大剂量（U）"));
    QStringList split = InsightText::split(figures.split);
    split << InsightText::dosePerKilogram(figures.dosePerKilogram, figures.storedWeight);
    y = lines(painter, y, split) + sectionGap;
    y = bolusTimesBlock(painter, y, figures.bolusTimes) + sectionGap;
    y = sectionHeading(painter, y, QStringLiteral("换管间隔（天）"));
    y = lines(painter, y, InsightText::siteChanges(figures.siteChanges)) + sectionGap;
    y = alarmBlock(painter, y, figures.alarms, figures.range) + sectionGap;
    y = sectionHeading(painter, y, QStringLiteral("数据覆盖（全部记录）"));
    return lines(painter, y, InsightText::coverage(figures.coverage));
}
