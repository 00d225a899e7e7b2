#include "dataexplor.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"
#include "recordsortproxy.h"
#include "selectiontext.h"
#include "teststore.h"

#include <QAction>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

const QString pumpA = QStringLiteral("10000000001");
const QString pumpB = QStringLiteral("10000000002");
constexpr int recordsOfA = 300; // beyond the 256 rows a model reads at first

// Record n is dated day (n - 1) / 2 from 2012-01-01; the first of a day's two records is the
// evening one, so storage order is not time order within a day.
QVariantList dailyTotal(const QString &code, int n)
{
    // Integer division pairs the records: n = 1 and n = 2 both give day 0, n = 3 gives day 1.
    const QString date = QDate(2012, 1, 1).addDays((n - 1) / 2).toString(QStringLiteral("yy年MM月dd日"));
    // Amounts run from 11 upward and reach 100 at n = 90, so an order by text, which puts 100
    // before 11, shows up in the sorting tests.
    return {code, n, date, n % 2 ? QStringLiteral("18时00分") : QStringLiteral("07时00分"), QString::number(10 + n)};
}

bool addDailyTotals(PumpDatabase &db, const QString &code, int count)
{
    // The lambda stops at the first record that cannot be added and reports false; the caller gets
    // what inTransaction returns.
    return db.inTransaction([&] {
        for (int n = 1; n <= count; ++n)
            if (!PumpRows::add(db, PumpTables::dailyTotalRecords, dailyTotal(code, n)))
                return false;
        return true;
    });
}

// Hands the same pump code to the four tables, so none of them still shows the pump of an earlier
// call.
void refreshAll(DataExplor &panel, const QString &code)
{
    panel.refreshBolusRecords(code);
    panel.refreshDailyTotals(code);
    panel.refreshPrimingRecords(code);
    panel.refreshAlarmRecords(code);
}

// Asks the view's model, so row counts from the top as displayed after sorting and filtering. An
// index out of range has no data and gives an empty string.
QString cell(const QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// Sends a mouse click to the header's viewport, the way a user sorts, so the column has to be
// visible and scrolled into view.
void clickHeader(QTableView *view, int column)
{
    QHeaderView *header = view->horizontalHeader();
    // The middle of the section is used because a press near its edge would begin a resize instead
    // of a click.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// A panel on screen showing pump A: 300 daily totals, nothing else; pump B has 3.
struct ShownPanel {
    TestStore store;
    DataExplor panel{TestStore::store()};
    QTableView *daily = nullptr;
    bool open()
    {
        PumpDatabase db(TestStore::store());
        db.open();
        if (!addDailyTotals(db, pumpA, recordsOfA) || !addDailyTotals(db, pumpB, 3))
            return false;
        panel.resize(1000, 700);
        panel.show();
        panel.activateWindow();
        refreshAll(panel, pumpA);
        daily = panel.findChild<QTableView *>("tableView_dayTotled");
        return QTest::qWaitForWindowActive(&panel);
    }
};

} // namespace

class RecordTablesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the test functions, so a skip raised here leaves them out as well.
    void initTestCase();
    void cellOrder_data();
    void cellOrder();
    void selectionText_data();
    void selectionText();
    void headerClicksSort();
    void shownAsRead();
    void contextMenuSortsAndCopies();
    void copyWithKeys();
    void countsUnderTables();
    void dayFilter_data();
    void dayFilter();
    void anotherPumpStartsAtTheTop();
};

void RecordTablesTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void RecordTablesTest::cellOrder_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("less");
    // As text, "10" would come before "9.5" because '1' is less than '9'.
    QTest::newRow("numbers by value, not as text") << QVariant("9.5") << QVariant("10") << true;
    QTest::newRow("whole numbers") << QVariant(2) << QVariant(11) << true;
    // Equal values must not be less than each other, or the sort would see an order between them;
    // compared as text, "3" would be less than "3.0".
    QTest::newRow("equal numbers") << QVariant("3") << QVariant("3.0") << false;
    // This row and the next ask the same pair both ways round, which pins numbers ahead of text
    // whichever side they stand on.
    QTest::newRow("number before text") << QVariant("100") << QVariant("低电量报警") << true;
    QTest::newRow("text after number") << QVariant("低电量报警") << QVariant("100") << false;
    QTest::newRow("texts as texts") << QVariant("低电量报警") << QVariant("无药量报警") << true;
    // An empty text counts as text and not as 0, which would have put it before 1.
    QTest::newRow("empty text after numbers") << QVariant("") << QVariant("1") << false;
}

void RecordTablesTest::cellOrder()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, less);
    QCOMPARE(recordCellLess(a, b), less);
}

void RecordTablesTest::selectionText_data()
{
    QTest::addColumn<QList<QPoint>>("cells"); // (column, row)
    QTest::addColumn<QString>("text");
    // The headings of the columns involved come first, and each line, the last one too, ends with
    // a newline.
    QTest::newRow("one cell") << QList<QPoint>{{1, 0}} << "B\nb0\n";
    // The order of picking does not matter: columns come out from left to right.
    QTest::newRow("a row, picked right to left") << QList<QPoint>{{2, 1}, {0, 1}, {1, 1}} << "A\tB\tC\na1\tb1\tc1\n";
    // Columns A and C and rows 0 and 2 hold the picked cells, so B and row 1 drop out, while the
    // unpicked corners remain as empty fields to keep the columns aligned.
    QTest::newRow("scattered cells keep their grid")
        << QList<QPoint>{{2, 2}, {0, 0}} << "A\tC\na0\t\n\tc2\n";
    // A tab or newline kept inside a cell would split it into further cells when pasted, so each
    // becomes a space.
    QTest::newRow("tab and line break inside a cell") << QList<QPoint>{{0, 2}} << "A\nx y z\n";
    QTest::newRow("nothing") << QList<QPoint>{} << "";
}

void RecordTablesTest::selectionText()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(QString, text);
    QStandardItemModel model(3, 3);
    model.setHorizontalHeaderLabels({"A", "B", "C"});
    // Each cell is named by its column letter and row number, so column 1 of row 0 reads "b0".
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("%1%2").arg(QChar('a' + column)).arg(row)));
    model.item(2, 0)->setText("x\ty\nz");
    QModelIndexList indexes;
    // A point holds x = column and y = row, while index() takes the row first.
    for (const QPoint &at : cells)
        indexes << model.index(at.y(), at.x());
    // The leading :: reaches the free function; inside the class the plain name means this test
    // slot.
    QCOMPARE(::selectionText(model, indexes), text);
}

void RecordTablesTest::headerClicksSort()
{
    ShownPanel shown;
    QVERIFY(shown.open());
    QTableView *daily = shown.daily;
    // Storage order until the user sorts.
    QCOMPARE(cell(daily, 0, RecordColumn::Number), "1");
    QCOMPARE(daily->horizontalHeader()->sortIndicatorSection(), -1);

    // The first click on a column sorts ascending. All 300 rows must then be in the model, since a
    // sort over the first 256 alone would give wrong ends.
    clickHeader(daily, RecordColumn::Date);
    QCOMPARE(daily->model()->rowCount(), recordsOfA);
    // A day's morning record comes before its evening one although stored after it.
    QCOMPARE(cell(daily, 0, RecordColumn::Number), "2");
    QCOMPARE(cell(daily, 1, RecordColumn::Number), "1");
    // The second click turns the order round. Records 299 and 300 share day 149 after 2012-01-01,
    // which is 2012-05-29 in a leap year, and the evening record 299 now leads.
    clickHeader(daily, RecordColumn::Date);
    QCOMPARE(cell(daily, 0, RecordColumn::Number), "299");
    QCOMPARE(cell(daily, 0, RecordColumn::Date), "2012-05-29");
    QCOMPARE(cell(daily, 1, RecordColumn::Number), "300");

    // Moving to another column begins ascending again, and record 1 holds the smallest amount, 10
    // + 1.
    clickHeader(daily, RecordColumn::Value);
    QCOMPARE(cell(daily, 0, RecordColumn::Value), "11.0"); // by value: 11 before 100
    // The stored rows are untouched.
    QCOMPARE(shown.store.rows(PumpTables::dailyTotalRecords).first().at(RecordColumn::Number), "1");
}

void RecordTablesTest::shownAsRead()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(PumpRows::add(db, PumpTables::dailyTotalRecords, {pumpA, 1, "1a年05月01日", "08时00分", "5"}));
    QVERIFY(PumpRows::add(db, PumpTables::dailyTotalRecords, {pumpA, 2, "25年01月05日", "23时59分", "40.5"}));
    QVERIFY(PumpRows::add(db, PumpTables::dailyTotalRecords, {pumpA, 3, "24年12月31日", "08时00分", "x"}));
    DataExplor panel(TestStore::store());
    refreshAll(panel, pumpA);
    auto *daily = panel.findChild<QTableView *>("tableView_dayTotled");
    // One date form with four-digit years; a record that is no real moment as the pump sent it.
    QCOMPARE(cell(daily, 1, RecordColumn::Date), "2025-01-05");
    QCOMPARE(cell(daily, 1, RecordColumn::Time), "23:59");
    QCOMPARE(cell(daily, 0, RecordColumn::Date), "1a年05月01日");
    QCOMPARE(cell(daily, 0, RecordColumn::Time), "08时00分");
    // Amounts with one decimal and their unit in the heading, right-aligned like 序号.
    QCOMPARE(cell(daily, 0, RecordColumn::Value), "5.0");
    QCOMPARE(cell(daily, 2, RecordColumn::Value), "x");
    QCOMPARE(daily->model()->headerData(RecordColumn::Value, Qt::Horizontal).toString(), "日总量（U）");
    for (int column : {int(RecordColumn::Number), int(RecordColumn::Value)})
        QVERIFY(daily->model()->index(1, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
    // 序号 once, and no column that repeats the shown pump's code.
    QVERIFY(daily->verticalHeader()->isHidden());
    QVERIFY(daily->isColumnHidden(RecordColumn::BodyCode));
    QCOMPARE(daily->model()->columnCount(), RecordColumn::Count);
    // By date: across the year, the undatable last.
    daily->sortByColumn(RecordColumn::Date, Qt::AscendingOrder);
    QCOMPARE((QStringList{cell(daily, 0, RecordColumn::Number), cell(daily, 1, RecordColumn::Number),
                          cell(daily, 2, RecordColumn::Number)}),
             (QStringList{"3", "2", "1"}));
}

void RecordTablesTest::contextMenuSortsAndCopies()
{
    ShownPanel shown;
    QVERIFY(shown.open());
    QTableView *daily = shown.daily;
    // With this policy Qt builds the menu from the view's actions, in their order, so the indexes
    // used below are menu positions.
    QCOMPARE(daily->contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList texts;
    for (QAction *action : daily->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{"复制", "按本列升序排列", "按本列降序排列", "按存储顺序排列"}));

    // The sort entries work on the column of the current cell, so one must be set before
    // triggering them.
    daily->setCurrentIndex(daily->model()->index(0, RecordColumn::Number));
    daily->actions().at(2)->trigger();
    QCOMPARE(cell(daily, 0, RecordColumn::Number), "300");
    QCOMPARE(daily->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    daily->actions().at(3)->trigger();
    QCOMPARE(cell(daily, 0, RecordColumn::Number), "1");

    // Drops the cell picked for sorting, so the copy holds just the next one. Row 4 in storage
    // order is record 5, an odd number and thus an evening record at 18:00.
    daily->selectionModel()->clearSelection();
    daily->setCurrentIndex(daily->model()->index(4, RecordColumn::Time));
    daily->actions().at(0)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), "时间\n18:00\n");
}

void RecordTablesTest::copyWithKeys()
{
    ShownPanel shown;
    QVERIFY(shown.open());
    QTableView *daily = shown.daily;
    // Key presses act on the focused widget, so the table needs focus before the select-all and
    // copy keys.
    daily->setFocus();
    // Two clicks leave the dates descending, and the copied lines must follow that order.
    clickHeader(daily, RecordColumn::Date);
    clickHeader(daily, RecordColumn::Date);
    QTest::keyClick(daily, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(daily, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QGuiApplication::clipboard()->text().split('\n');
    QCOMPARE(lines.size(), 1 + recordsOfA + 1); // header, rows, and the empty text after the last newline
    QCOMPARE(lines.at(0), "机身码\t序号\t日期\t时间\t日总量（U）");
    // Record 299 has the amount 10 + 299. The hidden body code is copied along with the visible
    // columns.
    QCOMPARE(lines.at(1), "10000000001\t299\t2012-05-29\t18:00\t309.0");
    QCOMPARE(lines.at(recordsOfA), "10000000001\t2\t2012-01-01\t07:00\t12.0");
    QCOMPARE(lines.last(), QString());
}

void RecordTablesTest::countsUnderTables()
{
    ShownPanel shown;
    QVERIFY(shown.open());
    // Each count label carries the object name of its table followed by "_count".
    const auto count = [&](const char *view) {
        return shown.panel.findChild<QLabel *>(QStringLiteral("%1_count").arg(view))->text();
    };
    // The label gives the full number of records, not the 256 rows that a model reads at first.
    QCOMPARE(count("tableView_dayTotled"), "共 300 条");
    QCOMPARE(count("tableView_alarm"), "共 0 条");
    refreshAll(shown.panel, pumpB);
    QCOMPARE(count("tableView_dayTotled"), "共 3 条");
    // The group titles stay as they are.
    QCOMPARE(shown.panel.findChild<QGroupBox *>("groupBox_3")->title(), "日输注总量回顾");
}

void RecordTablesTest::dayFilter_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("numbers"); // 序号 of the rows shown, in storage order

    // Records 2 and 4 sit at 23:59 and 00:00, the two ends of the day. Record 3 has the same date
    // but an unreadable time, so it is left out.
    QTest::newRow("the day's records, the time of day whatever it is")
        << QDate(2025, 1, 5) << QStringList{"2", "4"};
    QTest::newRow("a day without records shows none") << QDate(2025, 1, 7) << QStringList{};
    // A default QDate is invalid and stands for no filter.
    QTest::newRow("no day shows all, the undatable too") << QDate() << QStringList{"1", "2", "3", "4", "5"};
}

void RecordTablesTest::dayFilter()
{
    QFETCH(QDate, day);
    // A date that is no date, and a real date with a time that is none, belong to no day.
    const QList<QStringList> rows{{pumpA, "1", "1a年01月05日", "08时00分", "5"},
                                  {pumpA, "2", "25年01月05日", "23时59分", "40.5"},
                                  {pumpA, "3", "25年01月05日", "2f时30分", "7"},
                                  {pumpA, "4", "25年01月05日", "00时00分", "1"},
                                  {pumpA, "5", "25年01月06日", "00时00分", "2"}};
    // Starts without rows but with the full set of columns; each list above follows the column
    // order, from body code to amount.
    QStandardItemModel model(0, RecordColumn::Count);
    for (const QStringList &row : rows) {
        QList<QStandardItem *> items;
        for (const QString &text : row)
            items << new QStandardItem(text);
        model.appendRow(items);
    }
    RecordSortProxy proxy(PumpTables::dailyTotalRecords, nullptr);
    proxy.setSourceModel(&model);
    proxy.setDay(QDate(2024, 12, 31)); // another day first: the filter is replaced, not added to
    proxy.setDay(day);
    QStringList numbers;
    // No sort was asked of the proxy, so the rows that pass come in source order, as the expected
    // lists have them.
    for (int row = 0; row < proxy.rowCount(); ++row)
        numbers << proxy.index(row, RecordColumn::Number).data().toString();
    QTEST(numbers, "numbers");
}

void RecordTablesTest::anotherPumpStartsAtTheTop()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(addDailyTotals(db, pumpA, recordsOfA));
    QVERIFY(addDailyTotals(db, pumpB, 200));
    DataExplor panel(TestStore::store());
    panel.resize(1000, 700);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    refreshAll(panel, pumpA);
    auto *daily = panel.findChild<QTableView *>("tableView_dayTotled");
    clickHeader(daily, RecordColumn::Value);
    daily->scrollToBottom();
    QVERIFY(daily->verticalScrollBar()->value() > 0);

    refreshAll(panel, pumpB);
    QCOMPARE(daily->verticalScrollBar()->value(), 0);
    // The user's order stays for the next pump.
    QCOMPARE(daily->horizontalHeader()->sortIndicatorSection(), int(RecordColumn::Value));
    QCOMPARE(cell(daily, 0, RecordColumn::Value), "11.0");
    QCOMPARE(daily->model()->rowCount(), 200);
}

// Supplies main() with the application object. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(RecordTablesTest)
#include "tst_recordtables.moc"
