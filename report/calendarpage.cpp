#include "calendarpage.h"

#include "calendartexts.h"
#include "insighttexts.h"
#include "reportfonts.h"
#include "reportpage.h"

#include <QPainter>

#include <algorithm>

using namespace ReportPage;
using namespace ReportPage::Calendar;

namespace {

const QColor outsideFill(0xee, 0xee, 0xee);
const QColor flaggedFill(0xff, 0xe4, 0xe0);
const QColor flaggedLine(0xd0, 0x30, 0x20);
const QColor emptyText(0x90, 0x90, 0x90);

const QString legend = QStringLiteral("每格：总量（日输注总量）、大剂量次数、报警次数；● 换管（装药排气）；"
                                      "⚠ 红框：大剂量超过总量或换管间隔超过 %1 天；空格：当日无记录")
                           .arg(longestUsualSiteDays);

void drawDay(QPainter &painter, const QRectF &cell, const CalendarDay &day)
{
    const QStringList lines = CalendarText::figureLines(day);
    painter.save();
    if (!day.inRange)
        painter.fillRect(cell, outsideFill);
    else if (day.flagged())
        painter.fillRect(cell, flaggedFill);
    // Drawn after the fill, which would otherwise cover the lines, and with the caller's pen and
    // brush; a brush set there would paint over the fill.
    painter.drawRect(cell);
    if (day.inRange && day.flagged()) {
        painter.setPen(QPen(flaggedLine, flaggedBorder));
        // A pen paints half its width on either side of its path, so moving the path in by that
        // half keeps the red frame out of the neighbouring cells.
        const qreal inset = flaggedBorder / 2.0;
        painter.drawRect(cell.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
    if (!day.inRange)
        return;
    const QRectF text = cell.adjusted(cellPadding, 0, -cellPadding, 0);
    painter.save();
    painter.setFont(reportFont(textFont, !lines.isEmpty()));
    if (lines.isEmpty())
        painter.setPen(emptyText);
    painter.drawText(QRectF(text.left(), text.top(), text.width(), dateHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     CalendarText::dayLabel(day.date));
    // A figure too long for the cell goes on over a second line rather than into the next day.
    painter.setFont(reportFont(smallFont));
    qreal y = text.top() + dateHeight;
    for (const QString &line : lines) {
        // The pen stays red for the lines after this one too, so the order of figureLines decides
        // what is red.
        if (line.startsWith(u'⚠'))
            painter.setPen(flaggedLine);
        QRectF used;
        painter.drawText(QRectF(text.left(), y, text.width(), text.bottom() - y),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line, &used);
        // Moves down by what the text really took, so a wrapped line pushes the next one down; a
        // short one still takes cellLineHeight.
        y += std::max<qreal>(cellLineHeight, used.height() + cellLineGap);
    }
    painter.restore();
}

} // namespace

QList<CalendarPrint> calendarPrints(const PumpRecords &data, const InsightFigures &figures)
{
    QList<CalendarPrint> prints;
    for (const QList<CalendarWeek> &weeks : calendarPages(calendarWeeks(data, figures)))
        prints << CalendarPrint{figures.range, weeks, !prints.isEmpty()};
    if (prints.isEmpty())
        prints << CalendarPrint{figures.range, {}, false};
    return prints;
}

void drawCalendarPage(QPainter &painter, const CalendarPrint &page)
{
    const QRectF area = body();
    qreal y = area.top();
    painter.setFont(reportFont(headingFont, true));
    painter.drawText(QRectF(area.left(), y, area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     page.continued ? QStringLiteral("日历（续）") : QStringLiteral("日历"));
    y += titleHeight;
    painter.setFont(reportFont(textFont));
    painter.drawText(QRectF(area.left(), y, area.width(), rangeHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("范围：%1").arg(InsightText::range(page.range)));
    y += rangeHeight;
    painter.setFont(reportFont(chartFont));
    painter.drawText(QRectF(area.left(), y, area.width(), legendHeight), Qt::AlignLeft | Qt::AlignVCenter, legend);
    y += legendHeight;
    if (page.weeks.isEmpty())
        return;

    painter.setFont(reportFont(textFont, true));
    const QStringList weekdays = CalendarText::weekdayNames();
    for (int column = 0; column < weekdays.size(); ++column) {
        const QRectF cell(area.left() + column * cellWidth, y, cellWidth, weekdayHeight);
        painter.drawRect(cell);
        painter.drawText(cell, Qt::AlignCenter, weekdays.at(column));
    }
    y += weekdayHeight;
    for (const CalendarWeek &week : page.weeks) {
        for (int column = 0; column < week.days.size(); ++column)
            drawDay(painter, QRectF(area.left() + column * cellWidth, y, cellWidth, cellHeight), week.days.at(column));
        y += cellHeight;
    }
}
