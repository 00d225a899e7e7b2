/*
 * Draws the combo box itself, so that the style receives a shortened copy of the current text.
 */
#include "bodycodeselector.h"

#include "cachedsizedelegate.h"
#include "showntext.h"

#include <QStylePainter>

BodyCodeSelector::BodyCodeSelector(QWidget *parent) : QComboBox(parent)
{
    setItemDelegate(new CachedSizeDelegate(this));
}

// QComboBox::paintEvent, with the current text bounded before the style lays it out.
void BodyCodeSelector::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Only this paint's option is changed; the item keeps its whole text for currentText() and
    // lookups.
    option.currentText = shownText(option.currentText);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
