/*
 * Draws a bold heading with its rule headingRuleRise above the bottom of the band, then switches
 * to the text font so that callers can draw content at the returned y.
 */
#include "sectionheading.h"

#include "reportfonts.h"
#include "reportpage.h"

#include <QPainter>

using namespace ReportPage;
using namespace ReportPage::Summary;

qreal sectionHeading(QPainter &painter, qreal y, const QString &text)
{
    painter.setFont(reportFont(headingFont, true));
    painter.drawText(QRectF(left, y, fullWidth, headingHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    const qreal rule = y + headingHeight - headingRuleRise;
    painter.drawLine(QPointF(left, rule), QPointF(left + fullWidth, rule));
    painter.setFont(reportFont(textFont));
    return y + headingHeight;
}
