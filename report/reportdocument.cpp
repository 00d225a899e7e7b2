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
#include "visitrows.h"
#include "visitspage.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

static QList<DetailPage> detailPagesOf(const PumpRecords &data)
{
    QList<int> rowCounts;
    for (const StoredTable *table : data.recordTables())
        rowCounts << int(table->rows.size());
    return detailPages(rowCounts, ReportPage::rowsPerPage);
}

// Page 1 and the 概览 page come before the calendar.
static constexpr int leadingPages = 2;

static Visits visitsOf(const PumpRecords &data)
{
    return visitRows(data.savedDownloads, data.bodyCode);
}

int reportPageCount(const PumpRecords &data, const RangeRequest &range)
{
    return leadingPages + int(calendarPrints(data, insightFigures(data, range)).size())
           + int(visitPages(visitsOf(data), data.downloadsUnread).size()) + int(detailPagesOf(data).size());
}

bool paintReport(QPagedPaintDevice &device, const PumpRecords &data, const QDateTime &printedAt,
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
    const PageFrame frame{PumpRecords::cell(data.registration, RegistrationColumn::UserName), data.bodyCode,
                          printedAt, figures.range};
    const QList<CalendarPrint> calendar = calendarPrints(data, figures);
    const Visits visits = visitsOf(data);
    const QList<VisitPage> visitPageList = visitPages(visits, data.downloadsUnread);
    const QList<DetailPage> details = detailPagesOf(data);
    const int pages = leadingPages + int(calendar.size()) + int(visitPageList.size()) + int(details.size());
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
    for (const VisitPage &visitPage : visitPageList) {
        device.newPage();
        drawPageFrame(painter, frame, ++page, pages);
        drawVisitsPage(painter, visits, data.downloadsUnread, visitPage);
    }
    const QList<const StoredTable *> tables = data.recordTables();
    for (qsizetype i = 0; i < details.size(); ++i) {
        device.newPage();
        drawPageFrame(painter, frame, ++page, pages);
        drawDetailPage(painter, *tables.at(details.at(i).table), details.at(i), data.latestYear());
    }
    return painter.end();
}
