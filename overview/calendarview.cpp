/*
 * Lays out the days of a range as a paged grid of cells and reports the date of a clicked one.
 * setWeeks splits the weeks into pages and opens the last; showPage, which the paging buttons also
 * call, empties the grid and fills it again through dayCell. The buttons, the page text and the
 * grid all follow from pages and shownPage, so a change of either must end in showPage.
 */
#include "calendarview.h"

#include "calendartexts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room for the date and five lines of figures.
constexpr int cellHeight = 112;
// The scroll area respects this minimum, so a narrow window scrolls sideways instead of squeezing
// the figures.
constexpr int cellMinimumWidth = 120;
constexpr int cellSpacing = 4;

const QString dayStyle = QStringLiteral("QToolButton { background: white; border: 1px solid #b0b0b0; }"
                                        "QToolButton:hover { border: 2px solid #3070c0; }");
const QString flaggedStyle = QStringLiteral("QToolButton { background: #ffe4e0; border: 2px solid #d03020; }"
                                            "QToolButton:hover { border: 2px solid #3070c0; }");
const QString emptyStyle = QStringLiteral("QLabel { background: #f4f4f4; border: 1px solid #dcdcdc; color: #808080; }");
const QString outsideStyle = QStringLiteral("QLabel { background: transparent; border: none; }");

// The ISO date makes the object name unique for each day and independent of the locale, such as
// calendarDay_2024-03-05.
QString cellName(const QDate &date)
{
    return QStringLiteral("calendarDay_") + date.toString(Qt::ISODate);
}

} // namespace

// The members are initialised in the order the class declares them, so grid must stay declared
// before cells, which is built on it. The widgets start without a parent and get one when the
// layouts and the scroll area take them in.
CalendarView::CalendarView(QWidget *parent)
    : QWidget(parent), grid(new QWidget), cells(new QGridLayout(grid)), emptyText(new QLabel),
      previousPage(new QPushButton(QStringLiteral("上一页"))), nextPage(new QPushButton(QStringLiteral("下一页"))),
      pageText(new QLabel)
{
    previousPage->setObjectName(QStringLiteral("pushButton_calendarPrevious"));
    nextPage->setObjectName(QStringLiteral("pushButton_calendarNext"));
    pageText->setObjectName(QStringLiteral("label_calendarPage"));
    // Neither button checks the bounds: showPage clamps whatever page it is given.
    connect(previousPage, &QPushButton::clicked, this, [this] { showPage(shownPage - 1); });
    connect(nextPage, &QPushButton::clicked, this, [this] { showPage(shownPage + 1); });
    auto *paging = new QHBoxLayout;
    paging->addWidget(previousPage);
    paging->addWidget(pageText);
    paging->addWidget(nextPage);
    paging->addStretch();

    cells->setSpacing(cellSpacing);
    cells->setContentsMargins(0, 0, 0, 0);
    auto *weekdays = new QGridLayout;
    weekdays->setSpacing(cellSpacing);
    const QStringList names = CalendarText::weekdayNames();
    // The names and the cells live in two separate grids; giving each column the same stretch in
    // both keeps a name above its column.
    for (int column = 0; column < names.size(); ++column) {
        auto *name = new QLabel(names.at(column));
        name->setAlignment(Qt::AlignCenter);
        weekdays->addWidget(name, 0, column);
        weekdays->setColumnStretch(column, 1);
        cells->setColumnStretch(column, 1);
    }
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollArea_calendar"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(grid);
    // The weekday names line up with the cells only when both leave the scroll bar's room.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    weekdays->setContentsMargins(0, 0, scroll->verticalScrollBar()->sizeHint().width(), 0);

    emptyText->setObjectName(QStringLiteral("label_calendarEmpty"));
    emptyText->setText(QStringLiteral("范围内无日期"));
    // A child hidden explicitly stays hidden when the view itself is shown, so the text waits for
    // setWeeks to ask for it.
    emptyText->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(paging);
    layout->addLayout(weekdays);
    layout->addWidget(emptyText);
    layout->addWidget(scroll, 1);
}

// An empty list must still reach showPage, with page -1, because that is what removes the cells of
// the range before.
void CalendarView::setWeeks(const QList<CalendarWeek> &weeks)
{
    pages = calendarPages(weeks);
    emptyText->setVisible(pages.isEmpty());
    showPage(pages.size() - 1);
}

void CalendarView::showPage(qsizetype page)
{
    // The upper bound is kept at 0 or more because std::clamp needs its bounds in order. With 3
    // pages, page 3 becomes 2; with none, page -1 becomes 0.
    shownPage = std::clamp<qsizetype>(page, 0, std::max<qsizetype>(pages.size() - 1, 0));
    // value() gives an empty list when there are no pages, so the rest of the method runs
    // unchanged and leaves an empty grid.
    const QList<CalendarWeek> weeks = pages.value(shownPage);
    previousPage->setEnabled(shownPage > 0);
    nextPage->setEnabled(shownPage + 1 < pages.size());
    pageText->setText(pages.isEmpty() ? QString()
                                      : QStringLiteral("第 %1 / %2 页（每页 %3 周）")
                                            .arg(shownPage + 1)
                                            .arg(pages.size())
                                            .arg(weeksPerCalendarPage));
    // Deleting a layout item does not delete its widget, so the widget goes first, while the item
    // can still name it.
    while (QLayoutItem *item = cells->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // QGridLayout does not forget rows once used. After a page of two weeks, row 2 would keep its
    // stretch and pull apart the third week of a fuller page.
    for (int row = 0; row < cells->rowCount(); ++row)
        cells->setRowStretch(row, 0);
    for (int row = 0; row < weeks.size(); ++row)
        for (int column = 0; column < weeks.at(row).days.size(); ++column)
            cells->addWidget(dayCell(weeks.at(row).days.at(column)), row, column);
    // Short ranges keep their cells at the top rather than stretched over the whole height.
    cells->setRowStretch(int(weeks.size()), 1);
}

// Having figure lines, not being in range, decides between a clickable button and a plain label. A
// day outside the range without lines becomes a blank, transparent label that holds its place, so
// the other days stay under their weekday. The returned cell has no parent until the grid layout
// takes it.
QWidget *CalendarView::dayCell(const CalendarDay &day)
{
    const QStringList lines = CalendarText::figureLines(day);
    if (lines.isEmpty()) {
        auto *cell = new QLabel(day.inRange ? CalendarText::dayLabel(day.date) : QString());
        cell->setObjectName(cellName(day.date));
        cell->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        cell->setStyleSheet(day.inRange ? emptyStyle : outsideStyle);
        cell->setFixedHeight(cellHeight);
        cell->setMinimumWidth(cellMinimumWidth);
        return cell;
    }
    auto *cell = new QToolButton;
    cell->setObjectName(cellName(day.date));
    cell->setText((QStringList{CalendarText::dayLabel(day.date)} + lines).join(u'\n'));
    cell->setToolTip(QStringLiteral("单击查看 %1 的记录").arg(day.date.toString(Qt::ISODate)));
    cell->setStyleSheet(day.flagged() ? flaggedStyle : dayStyle);
    // A tool button has a fixed size policy by default and would not fill the width of its column.
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cell->setFixedHeight(cellHeight);
    cell->setMinimumWidth(cellMinimumWidth);
    // The click comes long after day, a reference into showPage's local list, has gone, so the
    // handler keeps a date of its own.
    const QDate date = day.date;
    connect(cell, &QToolButton::clicked, this, [this, date] { emit dayChosen(date); });
    return cell;
}
