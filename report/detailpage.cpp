#include "detailpage.h"

#include "pumpcolumns.h"
#include "reportfonts.h"
#include "reportpage.h"
#include "tablecells.h"

#include <QPainter>

using namespace ReportPage;

// 序号, 日期, 时间 and the value; the body code is in every page's header.
static const QList<int> shownColumns{RecordColumn::Number, RecordColumn::Date, RecordColumn::Time,
                                     RecordColumn::Value};
static const QList<qreal> columnWidths{260, 460, 380, 700};

static QStringList shown(const QStringList &row)
{
    QStringList cells;
    for (int column : shownColumns)
        cells << row.value(column);
    return cells;
}

void drawDetailPage(QPainter &painter, const StoredTable &table, const DetailPage &page)
{
    const QRectF area = body();
    painter.setFont(reportFont(headingFont, true));
    QString title = table.name;
    if (page.continued)
        title += QStringLiteral("（续）");
    painter.drawText(QRectF(area.left(), area.top(), area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     title);

    qreal y = area.top() + titleHeight;
    painter.setFont(reportFont(textFont, true));
    painter.fillRect(QRectF(area.left(), y, area.width(), headRowHeight), QColor(230, 230, 230));
    drawCells(painter, area.left(), y, columnWidths, headRowHeight, shown(table.columns));
    y += headRowHeight;

    painter.setFont(reportFont(textFont));
    if (table.rows.isEmpty()) {
        drawCells(painter, area.left(), y, {area.width()}, rowHeight, {QStringLiteral("无记录")});
        return;
    }
    for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row) {
        drawCells(painter, area.left(), y, columnWidths, rowHeight, shown(table.rows.at(row)));
        y += rowHeight;
    }
}
