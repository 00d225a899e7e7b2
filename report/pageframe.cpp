#include "pageframe.h"

#include "reportfonts.h"
#include "reportpage.h"

#include <QPainter>

using namespace ReportPage;

void drawPageFrame(QPainter &painter, const PageFrame &frame, int page, int pages)
{
    const qreal right = width - sideMargin;
    const QRectF header(sideMargin, headerTop, right - sideMargin, headerBottom - headerTop - 10);
    painter.setFont(reportFont(titleFont, true));
    painter.drawText(header, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("胰岛素泵数据报告"));
    painter.setFont(reportFont(textFont));
    painter.drawText(header, Qt::AlignRight | Qt::AlignBottom,
                     QStringLiteral("使用者：%1    机身码：%2").arg(frame.userName, frame.bodyCode));
    painter.drawLine(QPointF(sideMargin, headerBottom), QPointF(right, headerBottom));

    painter.drawLine(QPointF(sideMargin, footerTop), QPointF(right, footerTop));
    const QRectF footer(sideMargin, footerTop + 10, right - sideMargin, footerBottom - footerTop - 10);
    painter.setFont(reportFont(smallFont));
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("打印时间 %1").arg(frame.printedAt.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages));
}
