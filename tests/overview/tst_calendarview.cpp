#include "calendardays.h"
#include "calendarview.h"
#include "insightfigures.h"
#include "mainwindow.h"
#include "namedchild.h"
#include "pumpdatabase.h"
#include "pumprecords.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;
// Read from the model of each table in recordViews, so all four must keep their date in this
// column.
constexpr int dateColumn = 2;

// The label with a table's record count is looked up under the same name with "_count" added.
const char *const recordViews[] = {"tableView_beforeDinnerInfusion", "tableView_dayTotled", "tableView_gased",
                                   "tableView_alarm"};

// Pending layout and paint work is delivered first, so that the picture shows the current state. A
// failing QVERIFY returns from this helper only: the test is marked as failed, but its caller
// carries on.
void saveScreen(QWidget &window, const QString &name)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    QVERIFY(window.grab().save(QDir(QStringLiteral(SCREENS_DIR)).filePath(name + QStringLiteral(".png"))));
}

// The dates the four tables show, one list per table, row by row.
QList<QStringList> shownDates(const QWidget &window)
{
    QList<QStringList> tables;
    for (const char *name : recordViews) {
        // The rows are counted in the view's own model, so a filter must take them out of that
        // model. Rows merely hidden in the view would still be listed.
        const QAbstractItemModel *model = namedChild<QTableView>(&window, name)->model();
        QStringList dates;
        for (int row = 0; row < model->rowCount(); ++row)
            dates << model->index(row, dateColumn).data().toString();
        tables << dates;
    }
    return tables;
}

// Of each table's dates, those of day.
QList<QStringList> onlyDay(const QList<QStringList> &tables, const QString &day)
{
    QList<QStringList> kept;
    // Only the start is anchored, so a date followed by more text still matches: "2025-03-01"
    // keeps "2025-03-01 08:30". A table without that day contributes an empty list, which keeps
    // the lists in step with recordViews.
    for (const QStringList &dates : tables)
        kept << dates.filter(QRegularExpression(QStringLiteral("^%1$").arg(QRegularExpression::escape(day))));
    return kept;
}

// Tries each combo box instead of naming the selector. findText gives -1 where the code is not an
// entry, and that box is left alone. If no box lists the code, nothing changes and nothing fails
// here.
void choosePump(QWidget &window, const QString &code)
{
    for (QComboBox *box : window.findChildren<QComboBox *>())
        if (const int index = box->findText(code); index >= 0)
            box->setCurrentIndex(index);
}

} // namespace

class CalendarViewTest : public QObject {
    Q_OBJECT

private slots:
    void clickedDayFiltersThePanel();
    void fiveWeeksAPage();
};

void CalendarViewTest::clickedDayFiltersThePanel()
{
    TestStore store;
    QStringList codes;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        codes = storeSamplePumps(db, 2, 120);
        QVERIFY2(codes.size() == 2, qPrintable(db.lastError()));
    }
    MainWindow window(TestStore::store());
    window.resize(screenWidth, screenHeight);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    choosePump(window, codes.at(0));
    const QList<QStringList> allDays = shownDates(window);

    auto *tabs = namedChild<QTabWidget>(&window, "tabWidget_main");
    tabs->setCurrentIndex(1);
    auto *overviewPages = namedChild<QTabWidget>(&window, "tabWidget_overview");
    for (int index = 0; index < overviewPages->count(); ++index)
        if (overviewPages->tabText(index) == QStringLiteral("日历"))
            overviewPages->setCurrentIndex(index);
    QCOMPARE(overviewPages->tabText(overviewPages->currentIndex()), QStringLiteral("日历"));
    saveScreen(window, QStringLiteral("calendar-14-days"));

    // Days with records are the cells that can be clicked; the last such is the newest day.
    const QList<QToolButton *> cells =
        window.findChildren<QToolButton *>(QRegularExpression(QStringLiteral("^calendarDay_")));
    QVERIFY(!cells.isEmpty());
    QToolButton *cell = cells.last();
    const QString day = cell->objectName().section(u'_', 1);
    QVERIFY2(cell->text().contains(QStringLiteral(" U")) && cell->text().contains(QStringLiteral("次")),
             qPrintable(cell->text()));

    auto *bar = namedChild<QWidget>(&window, "frame_dayFilter");
    auto *barText = namedChild<QLabel>(&window, "label_dayFilter");
    auto *showAll = namedChild<QPushButton>(&window, "pushButton_showAllDays");
    QVERIFY(!bar->isVisible());
    QTest::mouseClick(cell, Qt::LeftButton);
    QCOMPARE(tabs->currentIndex(), 0);
    QVERIFY(bar->isVisible());
    QCOMPARE(barText->text() + QLatin1Char(' ') + showAll->text(), QStringLiteral("仅显示 %1 · 显示全部").arg(day));
    const QList<QStringList> filtered = shownDates(window);
    QCOMPARE(filtered, onlyDay(allDays, day));
    qsizetype shown = 0;
    for (const QStringList &dates : filtered)
        shown += dates.size();
    QVERIFY(shown > 0);
    QVERIFY2(namedChild<QLabel>(&window, "tableView_alarm_count")->text().startsWith(QStringLiteral("当日 ")),
             qPrintable(namedChild<QLabel>(&window, "tableView_alarm_count")->text()));
    saveScreen(window, QStringLiteral("calendar-day-chosen"));

    QTest::mouseClick(showAll, Qt::LeftButton);
    QVERIFY(!bar->isVisible());
    QCOMPARE(shownDates(window), allDays);

    // Another pump shows all its days, whatever day the last one was filtered to.
    tabs->setCurrentIndex(1);
    QTest::mouseClick(cell, Qt::LeftButton);
    QVERIFY(bar->isVisible());
    choosePump(window, codes.at(1));
    QVERIFY(!bar->isVisible());
    const QList<QStringList> otherPump = shownDates(window);
    QVERIFY(otherPump != onlyDay(otherPump, day));
    for (const char *name : recordViews) {
        const QTableView *view = namedChild<QTableView>(&window, name);
        QVERIFY2(!namedChild<QLabel>(&window, (QByteArray(name) + "_count").constData())->text().startsWith(QStringLiteral("当日")),
                 name);
        QVERIFY(view->model()->rowCount() > 0);
    }
}

void CalendarViewTest::fiveWeeksAPage()
{
    // Six weeks from Monday 2025-01-06: the newest is shown first, alone on the second page.
    const PumpRecords noRecords;
    const InsightFigures figures =
        insightFigures(noRecords, RangeChoice::Custom, QDate(2025, 1, 6), QDate(2025, 2, 16));
    CalendarView view;
    view.setWeeks(calendarWeeks(noRecords, figures));
    const auto shows = [&view](const char *iso) {
        return view.findChild<QWidget *>(QStringLiteral("calendarDay_") + QLatin1String(iso)) != nullptr;
    };
    auto *previous = namedChild<QPushButton>(&view, "pushButton_calendarPrevious");
    auto *next = namedChild<QPushButton>(&view, "pushButton_calendarNext");
    QCOMPARE(namedChild<QLabel>(&view, "label_calendarPage")->text(), QStringLiteral("第 2 / 2 页（每页 5 周）"));
    QVERIFY(shows("2025-02-10") && shows("2025-02-16") && !shows("2025-02-09"));
    QVERIFY(previous->isEnabled() && !next->isEnabled());
    // Days without records are not buttons: there is nothing to show for them.
    QVERIFY(view.findChildren<QToolButton *>().isEmpty());

    previous->click();
    QVERIFY(shows("2025-01-06") && shows("2025-02-09") && !shows("2025-02-10"));
    QVERIFY(!previous->isEnabled() && next->isEnabled());

    view.setWeeks({});
    QVERIFY(!shows("2025-01-06"));
    QVERIFY(!namedChild<QLabel>(&view, "label_calendarEmpty")->isHidden());
}

QTEST_MAIN(CalendarViewTest)
#include "tst_calendarview.moc"
