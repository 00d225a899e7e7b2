#include "reportdocument.h"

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

// Page 1 and the 概览 page come before the record tables.
static constexpr int leadingPages = 2;

static QList<DetailPage> detailPagesOf(const PumpReportData &data)
{
    QList<int> rowCounts;
    for (const StoredTable *table : data.recordTables())
        rowCounts << int(table->rows.size());
    return detailPages(rowCounts, ReportPage::rowsPerPage);
}

int reportPageCount(const PumpReportData &data)
{
    return leadingPages + int(detailPagesOf(data).size());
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
    const QList<DetailPage> details = detailPagesOf(data);
    const int pages = leadingPages + int(details.size());
    drawPageFrame(painter, frame, 1, pages);
    drawSummaryPage(painter, data, summarize(data), figures);
    device.newPage();
    drawPageFrame(painter, frame, 2, pages);
    drawOverviewPage(painter, figures);
    const QList<const StoredTable *> tables = data.recordTables();
    for (qsizetype i = 0; i < details.size(); ++i) {
        device.newPage();
        drawPageFrame(painter, frame, int(i) + leadingPages + 1, pages);
        drawDetailPage(painter, *tables.at(details.at(i).table), details.at(i), data.latestYear());
    }
    return painter.end();
}
