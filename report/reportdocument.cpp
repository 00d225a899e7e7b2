#include "reportdocument.h"

#include "calendarpage.h"
#include "detailpage.h"
#include "insightfigures.h"
#include "overviewpage.h"
#include "pageframe.h"
#include "pumpcolumns.h"
#include "pumpsummary.h"
#include "reportpage.h"
#include "reportpagination.h"
#include "summarypage.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

static QList<DetailPage> detailPagesOf(const PumpReportData &data)
{
    QList<int> rowCounts;
    for (const StoredTable *table : data.recordTables())
        rowCounts << int(table->rows.size());
    return detailPages(rowCounts, ReportPage::rowsPerPage);
}

// Page 1 and the 概览 page come before the calendar.
static constexpr int leadingPages = 2;

int reportPageCount(const PumpReportData &data, const RangeRequest &range)
{
    return leadingPages + int(calendarPrints(data, insightFigures(data, range)).size()) + int(detailPagesOf(data).size());
}

bool paintReport(QPagedPaintDevice &device, const PumpReportData &data, const QDateTime &printedAt,
                 const RangeRequest &range)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = std::min(qreal(device.width()) / ReportPage::width, qreal(device.height()) / ReportPage::height);
    painter.scale(scale, scale);

    const InsightFigures figures = insightFigures(data, range);
    const PageFrame frame{PumpReportData::cell(data.registration, RegistrationColumn::UserName), data.bodyCode,
                          printedAt, figures.range};
    const QList<CalendarPrint> calendar = calendarPrints(data, figures);
    const QList<DetailPage> details = detailPagesOf(data);
    const int pages = leadingPages + int(calendar.size()) + int(details.size());
    int page = 1;
    drawPageFrame(painter, frame, page, pages);
    drawSummaryPage(painter, data, summarize(data), figures);
    device.newPage();
    drawPageFrame(painter, frame, ++page, pages);
    drawOverviewPage(painter, figures);
    for (const CalendarPrint &print : calendar) {
        device.newPage();
        drawPageFrame(painter, frame, ++page, pages);
        drawCalendarPage(painter, print);
    }
    const QList<const StoredTable *> tables = data.recordTables();
    for (qsizetype i = 0; i < details.size(); ++i) {
        device.newPage();
        drawPageFrame(painter, frame, ++page, pages);
        drawDetailPage(painter, *tables.at(details.at(i).table), details.at(i), data.latestYear());
    }
    return painter.end();
}
