#include "insighttab.h"

#include "barslot.h"
#include "calendardays.h"
#include "calendarview.h"
#include "insightfigures.h"
#include "insighttexts.h"
#include "rangeselector.h"
#include "stackedbarchart.h"
#include "visitrows.h"
#include "visitstable.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Both charts use the same colour for 大剂量, so it can be recognised from one to the other.
const QColor basalColour(70, 130, 180);
const QColor bolusColour(240, 160, 60);
constexpr int chartStretch = 3;
constexpr int textStretch = 2;

QLabel *textLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Lines whose phrases (each up to and with its "，") a narrow column breaks only between them,
// not inside a word as it would between any two Chinese characters: a word joiner (U+2060, no
// width) holds each phrase's characters together, a no-break space stands for its spaces.
QString unbrokenPhrases(const QStringList &lines)
{
    const QChar comma(0xFF0C);
    const QChar joiner(0x2060);
    QStringList shown;
    for (const QString &line : lines) {
        QString held;
        for (qsizetype i = 0; i < line.size(); ++i) {
            held += line.at(i) == u' ' ? QChar(QChar::Nbsp) : line.at(i);
            const bool phraseGoesOn = line.at(i) != comma && i + 1 < line.size();
            // Not inside a surrogate pair.
            if (phraseGoesOn && !line.at(i).isHighSurrogate())
                held += joiner;
        }
        shown << held;
    }
    return shown.join(u'\n');
}

// The box becomes the parent of the content through its layout, so a caller only has to place the
// box.
QGroupBox *group(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

InsightTab::InsightTab(std::shared_ptr<PumpStore> store, QWidget *parent)
    : QWidget(parent),
      database(std::move(store)),
      range(new RangeSelector),
      rangeText(textLabel(QStringLiteral("label_range"))),
      splitText(textLabel(QStringLiteral("label_split"))),
      bolusText(textLabel(QStringLiteral("label_bolusTimes"))),
      siteText(textLabel(QStringLiteral("label_siteChanges"))),
      coverageText(textLabel(QStringLiteral("label_coverage"))),
      dayChart(new StackedBarChart(QStringLiteral("每日基础量与大剂量"), QStringLiteral("U"),
                                   {QStringLiteral("基础量"), QStringLiteral("大剂量")}, {basalColour, bolusColour})),
      hourChart(new StackedBarChart(QStringLiteral("大剂量时间分布（按小时）"), QStringLiteral("次"),
                                    {QStringLiteral("大剂量")}, {bolusColour})),
      alarmTable(new QTableWidget),
      calendar(new CalendarView),
      visits(new VisitsTable)
{
    database.open();
    dayChart->setObjectName(QStringLiteral("chart_daySplit"));
    hourChart->setObjectName(QStringLiteral("chart_bolusHours"));
    hourChart->setWholeSteps(true);
    coverageText->setTextFormat(Qt::PlainText);
    alarmTable->setObjectName(QStringLiteral("tableWidget_alarmWeeks"));
    alarmTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    alarmTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *top = new QHBoxLayout;
    top->addWidget(range);
    top->addWidget(rangeText, 1);

    auto *texts = new QVBoxLayout;
    texts->addWidget(group(QStringLiteral("基础量与大剂量"), splitText));
    texts->addWidget(group(QStringLiteral("大剂量时间"), bolusText));
    texts->addWidget(group(QStringLiteral("换管间隔"), siteText));
    texts->addWidget(group(QStringLiteral("数据覆盖"), coverageText));
    texts->addStretch();

    auto *charts = new QVBoxLayout;
    charts->addWidget(dayChart, 1);
    charts->addWidget(hourChart, 1);
    charts->addWidget(group(QStringLiteral("每周报警次数"), alarmTable), 1);

    auto *body = new QHBoxLayout;
    body->addLayout(texts, textStretch);
    body->addLayout(charts, chartStretch);

    // The figures, the 日历 and the 就诊对比 share the tab, each on a page of its own.
    auto *figuresPage = new QWidget;
    figuresPage->setLayout(body);
    // Every alarm row is shown: where the window is too low for all of them, the page scrolls.
    auto *figuresScroll = new QScrollArea;
    figuresScroll->setObjectName(QStringLiteral("scrollArea_figures"));
    figuresScroll->setFrameShape(QFrame::NoFrame);
    figuresScroll->setWidgetResizable(true);
    figuresScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    figuresScroll->setWidget(figuresPage);
    auto *pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("tabWidget_overview"));
    pages->addTab(figuresScroll, QStringLiteral("概况"));
    pages->addTab(calendar, QStringLiteral("日历"));
    pages->addTab(visits, QStringLiteral("就诊对比"));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pages, 1);

    connect(range, &RangeSelector::changed, this, &InsightTab::showRange);
    connect(calendar, &CalendarView::dayChosen, this, &InsightTab::dayChosen);
}

// The pump is marked stale even when the code is the same as before, since the call may mean that
// its stored data changed. Several calls while the tab is hidden cost a single read, when it is
// next shown.
void InsightTab::showPump(const QString &code)
{
    bodyCode = code;
    stale = true;
    if (isVisible())
        readPump();
}

RangeRequest InsightTab::chosenRange() const
{
    return range->request();
}

// Show events also come when a minimised window is restored; the stale flag keeps those from
// reading the database again.
void InsightTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (stale)
        readPump();
}

void InsightTab::readPump()
{
    stale = false;
    pump = PumpRecords{};
    QString error;
    if (bodyCode.isEmpty())
        unread = QStringLiteral("未选择泵");
    else if (readPumpRecords(database, bodyCode, &pump, &error) == ReadResult::DatabaseError)
        unread = QStringLiteral("读取失败：%1").arg(error);
    else
        unread.clear();
    if (unread.isEmpty())
        visits->showVisits(visitRows(pump.savedDownloads, pump.bodyCode), pump.downloadsUnread);
    else
        visits->showVisits(Visits{});
    showRange();
}

// Runs after each read and on each change of the range, and works only on the rows in pump,
// without the database.
void InsightTab::showRange()
{
    if (!unread.isEmpty()) {
        // showFigures also writes rangeText, so the message has to be set after it or it would be
        // overwritten at once.
        showFigures(InsightFigures{});
        calendar->setWeeks({});
        rangeText->setText(unread);
        return;
    }
    const InsightFigures figures = insightFigures(pump, range->choice(), range->from(), range->to());
    // The pickers are set with their signals blocked, so this does not come back here through
    // RangeSelector::changed.
    range->suggestDates(figures.coverage.span);
    showFigures(figures);
    calendar->setWeeks(calendarWeeks(pump, figures));
}

void InsightTab::showFigures(const InsightFigures &figures)
{
    rangeText->setText(InsightText::range(figures.range));
    QStringList split = InsightText::split(figures.split);
    split << InsightText::dosePerKilogram(figures.dosePerKilogram, figures.storedWeight);
    splitText->setText(split.join(u'\n'));
    bolusText->setText(InsightText::bolusTimes(figures.bolusTimes).join(u'\n'));
    siteText->setText(InsightText::siteChanges(figures.siteChanges).join(u'\n'));
    coverageText->setText(unbrokenPhrases(InsightText::coverage(figures.coverage)));
    dayChart->setColumns(daySplitSlots(figures.split, figures.range));
    hourChart->setColumns(bolusHourSlots(figures.bolusTimes));
    showAlarms(figures);
}

void InsightTab::showAlarms(const InsightFigures &figures)
{
    const AlarmWeeks &weeks = figures.alarms;
    alarmTable->clear();
    alarmTable->setRowCount(int(weeks.series.size()));
    alarmTable->setColumnCount(int(weeks.weekStarts.size()));
    const bool withYear = !weeks.weekStarts.isEmpty() && weeks.weekStarts.first().year() != figures.range.last.year();
    QStringList weekLabels;
    for (const QDate &week : weeks.weekStarts)
        weekLabels << InsightText::weekHeading(week, figures.range, withYear).join(u'\n');
    alarmTable->setHorizontalHeaderLabels(weekLabels);
    QStringList names;
    for (int row = 0; row < weeks.series.size(); ++row) {
        const AlarmSeries &series = weeks.series.at(row);
        names << InsightText::alarmName(series.name);
        for (int column = 0; column < series.perWeek.size(); ++column) {
            auto *item = new QTableWidgetItem(QString::number(series.perWeek.at(column)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            alarmTable->setItem(row, column, item);
        }
    }
    alarmTable->setVerticalHeaderLabels(names);
    alarmTable->resizeColumnsToContents();
    alarmTable->resizeRowsToContents();
    // As high as its rows, so that none is hidden behind a scroll bar; the weeks scroll sideways.
    const int frame = 2 * alarmTable->frameWidth();
    alarmTable->setMinimumHeight(frame + alarmTable->horizontalHeader()->sizeHint().height()
                                 + alarmTable->verticalHeader()->length()
                                 + alarmTable->horizontalScrollBar()->sizeHint().height());
}
