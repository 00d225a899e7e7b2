#include "pageframe.h"

#include "reportfonts.h"
#include "recordtime.h"
#include "reportpage.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

using namespace ReportPage;

QString pageRangeText(const DayRange &range)
{
    if (range.isEmpty())
        return QStringLiteral("范围：无有效日期的记录");
    const QString days =
        QStringLiteral("范围：%1 至 %2").arg(RecordTime::dateText(range.first), RecordTime::dateText(range.last));
    return range.cutToRecords ? days + QStringLiteral("（所选范围超出记录，按记录的日期截取）") : days;
}

void drawPageFrame(QPainter &painter, const PageFrame &frame, int page, int pages)
{
    const qreal right = width - sideMargin;
    const QRectF header(sideMargin, headerTop, right - sideMargin, headerBottom - headerTop - ruleGap);
    const QString title = QStringLiteral("胰岛素泵数据报告");
    painter.setFont(reportFont(titleFont, true));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom, title);
    // Measured while the title font is still set; the metrics below belong to the smaller text
    // beside it.
    const qreal titleWidth = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(title);

    // A long name is shortened rather than printed over the title, and a line break in it is a blank.
    painter.setFont(reportFont(textFont));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString code = QStringLiteral("    机身码：%1").arg(frame.bodyCode);
    const QString label = QStringLiteral("使用者：");
    // What the name may take once the title, the gap, the label and the code have their width.
    const qreal room = header.width() - titleWidth - titleGap - metrics.horizontalAdvance(label + code);
    // With a long body code the room can be negative, so it is held at 0.
    const QString name = metrics.elidedText(frame.userName.simplified(), Qt::ElideRight, std::max<qreal>(room, 0));
    painter.drawText(header, Qt::AlignRight | Qt::AlignBottom, label + name + code);
    painter.setFont(reportFont(smallFont));
    // Shares the right edge with the name: this line hangs from the top of the header, the name
    // stands at its bottom.
    painter.drawText(QRectF(header.left(), headerTop, header.width(), rangeLineHeight), Qt::AlignRight | Qt::AlignTop,
                     pageRangeText(frame.range));
    painter.drawLine(QPointF(sideMargin, headerBottom), QPointF(right, headerBottom));

    painter.drawLine(QPointF(sideMargin, footerTop), QPointF(right, footerTop));
    const QRectF footer(sideMargin, footerTop + ruleGap, right - sideMargin, footerBottom - footerTop - ruleGap);
    painter.setFont(reportFont(smallFont));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("打印时间 %1").arg(frame.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages));
}
