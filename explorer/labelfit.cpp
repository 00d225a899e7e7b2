/*
 * Raises the width limits of labels at any depth below area to their current size hint, never
 * lowering one.
 */
#include "labelfit.h"

#include <QLabel>

#include <algorithm>

void fitLabelsToText(QWidget *area)
{
    for (QLabel *label : area->findChildren<QLabel *>()) {
        const int needed = label->sizeHint().width();
        label->setMaximumWidth(std::max(label->maximumWidth(), needed));
        label->setMinimumWidth(std::max(label->minimumWidth(), needed));
    }
}
