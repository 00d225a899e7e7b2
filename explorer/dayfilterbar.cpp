/*
 * Builds a hidden bar from a label and a link-like button, and showDay sets its text and
 * visibility in one call. A click on the button is only passed on as showAllWanted; the bar stays
 * up until showDay gets an invalid day.
 */
#include "dayfilterbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QString barStyle = QStringLiteral("DayFilterBar { background: #fff3c4; border: 1px solid #e0c060; }");
const QString linkStyle = QStringLiteral("QPushButton { border: none; color: #1060c0; text-decoration: underline; }");
} // namespace

DayFilterBar::DayFilterBar(QWidget *parent)
    : QFrame(parent), text(new QLabel), showAll(new QPushButton(QStringLiteral("显示全部")))
{
    setObjectName(QStringLiteral("frame_dayFilter"));
    text->setObjectName(QStringLiteral("label_dayFilter"));
    showAll->setObjectName(QStringLiteral("pushButton_showAllDays"));
    showAll->setFlat(true);
    showAll->setCursor(Qt::PointingHandCursor);
    showAll->setStyleSheet(linkStyle);
    setStyleSheet(barStyle);
    // The layout makes the bar the parent of both widgets, which were created without one.
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(showAll);
    layout->addStretch();
    connect(showAll, &QPushButton::clicked, this, &DayFilterBar::showAllWanted);
    hide();
}

void DayFilterBar::showDay(const QDate &day)
{
    // An invalid day formats to an empty string, unseen because the next line hides the bar.
    text->setText(QStringLiteral("仅显示 %1 ·").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
    setVisible(day.isValid());
}
