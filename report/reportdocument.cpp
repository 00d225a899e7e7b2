#include "reportdocument.h"

#include "detailpage.h"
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

int reportPageCount(const PumpReportData &data)
{
    return 1 + int(detailPagesOf(data).size());
}

bool paintReport(QPagedPaintDevice &device, const PumpReportData &data, const QDateTime &printedAt)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = std::min(qreal(device.width()) / ReportPage::width, qreal(device.height()) / ReportPage::height);
    painter.scale(scale, scale);

    const PageFrame frame{PumpReportData::cell(data.registration, RegistrationColumn::UserName), data.bodyCode,
                          printedAt};
    const QList<DetailPage> details = detailPagesOf(data);
    const int pages = 1 + int(details.size());
    drawPageFrame(painter, frame, 1, pages);
    drawSummaryPage(painter, data, summarize(data));
    const QList<const StoredTable *> tables = data.recordTables();
    for (qsizetype i = 0; i < details.size(); ++i) {
        device.newPage();
        drawPageFrame(painter, frame, int(i) + 2, pages);
        drawDetailPage(painter, *tables.at(details.at(i).table), details.at(i), data.latestYear());
    }
    return painter.end();
}
