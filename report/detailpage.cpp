#include "detailpage.h"

#include "columnunits.h"
#include "pumpcolumns.h"
#include "recordtime.h"
#include "reportfonts.h"
#include "reportpage.h"
#include "storednumber.h"
#include "tablecells.h"

#include <QPainter>

using namespace ReportPage;

// 序号, 日期, 时间 and the value; the body code is in every page's header.
static const QList<int> shownColumns{RecordColumn::Number, RecordColumn::Date, RecordColumn::Time,
                                     RecordColumn::Value};
static const QList<qreal> columnWidths{numberWidth, dateWidth, timeWidth, valueWidth};
// 序号 and an amount are numbers; an alarm's name is a text.
static const QList<int> numberColumn{0};
static const QList<int> amountColumns{0, 3};

using StoredNumber::amountDecimals;

static QStringList shown(const QStringList &row)
{
    QStringList cells;
    for (int column : shownColumns)
        cells << row.value(column);
    return cells;
}

// A record as the user reads it: the date and time in the one form, an amount with one decimal;
// a record without a real moment, or a value that is no number, is printed as stored.
static QStringList readable(const QStringList &row, bool amounts, const RecordTime::Latest &latestYear)
{
    QStringList cells = shown(row);
    const QDateTime moment = RecordTime::moment(row.value(RecordColumn::Date), row.value(RecordColumn::Time), latestYear);
    if (moment.isValid()) {
        cells[shownColumns.indexOf(RecordColumn::Date)] = RecordTime::dateText(moment.date());
        cells[shownColumns.indexOf(RecordColumn::Time)] = moment.time().toString(QStringLiteral("hh:mm"));
    }
    const auto amount = StoredNumber::value(row.value(RecordColumn::Value));
    if (amounts && amount)
        cells[shownColumns.indexOf(RecordColumn::Value)] = StoredNumber::rounded(*amount, amountDecimals);
    return cells;
}

void drawDetailPage(QPainter &painter, const StoredTable &table, const DetailPage &page, const RecordTime::Latest &latestYear)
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
    const QString unit = ColumnUnits::recordValue(table.name);
    drawCells(painter, area.left(), y, columnWidths, headRowHeight,
              shown(ColumnUnits::headings(table.name, table.columns)));
    y += headRowHeight;

    painter.setFont(reportFont(textFont));
    if (table.rows.isEmpty()) {
        drawCells(painter, area.left(), y, {area.width()}, rowHeight, {QStringLiteral("无记录")});
        return;
    }
    for (int row = page.firstRow; row < page.firstRow + page.rowCount; ++row) {
        drawCells(painter, area.left(), y, columnWidths, rowHeight, readable(table.rows.at(row), !unit.isEmpty(), latestYear),
                  true, unit.isEmpty() ? numberColumn : amountColumns);
        y += rowHeight;
    }
}
