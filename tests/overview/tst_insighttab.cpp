#include "barslot.h"
#include "insighttab.h"
#include "mainwindow.h"
#include "namedchild.h"
#include "pumpdatabase.h"
#include "rangeselector.h"
#include "samplepumps.h"
#include "stackedbarchart.h"
#include "teststore.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;

QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Writes the slots as one line of text, so that a whole chart can be compared with a string. A
// slot "01-04" with parts 30 and 10 becomes "01-04[30+10]", a flagged one ends in "!", and a slot
// without parts shows "[]". No slots give an empty string.
QString describe(const QList<BarSlot> &columns)
{
    QStringList parts;
    for (const BarSlot &slot : columns) {
        QStringList values;
        for (double value : slot.parts)
            values << QString::number(value);
        parts << QStringLiteral("%1[%2]%3").arg(slot.label, values.join(u'+'), slot.flagged ? QStringLiteral("!") : QString());
    }
    return parts.join(u' ');
}

// A failing QVERIFY in here ends only the helper, so the calling test goes on but is reported as
// failed.
void saveScreen(QWidget &window, const QString &name)
{
    // Laying out the new texts is posted; let it happen before the picture.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    QVERIFY(window.grab().save(QDir(QStringLiteral(SCREENS_DIR)).filePath(name + QStringLiteral(".png"))));
}

} // namespace

class InsightTabTest : public QObject {
    Q_OBJECT

private slots:
    void daySlots_data();
    void daySlots();
    void axisLabels_data();
    void axisLabels();
    void labelsNeverOverlap_data();
    void labelsNeverOverlap();
    void tabShowsTheChosenPumpAndRange();
};

void InsightTabTest::daySlots_data()
{
    QTest::addColumn<QList<DaySplit>>("days");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("expected");

    // After the date come the total, the bolus and the remaining part. The slot lists that last
    // part first: 40, 10, 30 is expected as "30+10", and 10, 12, 0 as "0+12". The flag is set here
    // by hand, so the test shows that it is carried over, not how it is decided.
    const DaySplit over{day("2025-01-06"), 10, 12, 0, 2, true};
    const DaySplit usual{day("2025-01-04"), 40, 10, 30, 3, false};
    QTest::newRow("a day without a total is an empty column, bolus over total flagged")
        << QList<DaySplit>{usual, over} << day("2025-01-04") << day("2025-01-06")
        << "01-04[30+10] 01-05[] 01-06[0+12]!";
    // No day has figures, yet each date of the range still gets its column.
    QTest::newRow("across a year the labels carry it")
        << QList<DaySplit>{} << day("2024-12-31") << day("2025-01-01") << "2024-12-31[] 2025-01-01[]";
    // Two invalid dates mean no range at all, and then even an existing day yields no column.
    QTest::newRow("empty range") << QList<DaySplit>{usual} << QDate() << QDate() << "";
}

void InsightTabTest::daySlots()
{
    QFETCH(QList<DaySplit>, days);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    BasalBolusSplit split;
    split.days = days;
    // QTEST compares with the "expected" cell of the current data row.
    QTEST(describe(daySplitSlots(split, {first, last})), "expected");
}

void InsightTabTest::axisLabels_data()
{
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QString>("labels"); // the non-empty labels

    // The longest range here in which each day has a label; one day more, in the next row, changes
    // to weeks.
    QTest::newRow("31 days: every day") << day("2025-01-01") << day("2025-01-31")
                                        << "01-01 01-02 01-03 01-04 01-05 01-06 01-07 01-08 01-09 01-10 01-11 01-12 "
                                           "01-13 01-14 01-15 01-16 01-17 01-18 01-19 01-20 01-21 01-22 01-23 01-24 "
                                           "01-25 01-26 01-27 01-28 01-29 01-30 01-31";
    // 2025-01-01 is a Wednesday, so the first label falls on the sixth and the five days before it
    // stay blank.
    QTest::newRow("32 days: Mondays") << day("2025-01-01") << day("2025-02-01") << "01-06 01-13 01-20 01-27";
    // The range is 46 days long. Because it crosses into 2025, the labels carry the year, those in
    // December too.
    QTest::newRow("weeks across a year") << day("2024-12-01") << day("2025-01-15")
                                         << "2024-12-02 2024-12-09 2024-12-16 2024-12-23 2024-12-30 2025-01-06 2025-01-13";
    // 147 days. November has no label, since its first day lies before the range.
    QTest::newRow("over 120 days: months") << day("2024-11-15") << day("2025-04-10")
                                           << "2024-12 2025-01 2025-02 2025-03 2025-04";
}

void InsightTabTest::axisLabels()
{
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QStringList labels;
    const QList<BarSlot> columns = daySplitSlots({}, {first, last});
    // daysTo() leaves out one end, hence the added 1. Days without a label must still have a
    // column, so this is checked before the blank ones are skipped.
    QCOMPARE(columns.size(), first.daysTo(last) + 1);
    for (const BarSlot &slot : columns)
        if (!slot.label.isEmpty())
            labels << slot.label;
    QTEST(labels.join(u' '), "labels");
}

void InsightTabTest::labelsNeverOverlap_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<double>("slotWidth");
    QTest::addColumn<QList<int>>("expected");

    QTest::newRow("room for all") << QStringList{"a", "b", "c"} << 20.0 << QList<int>{0, 1, 2};
    // Two slots of 6 make exactly the 12 needed, which is enough. Counting back from column 4,
    // columns 2 and 0 fit while 3 and 1 are too close.
    QTest::newRow("every other, counted from the newest") << QStringList{"a", "b", "c", "d", "e"} << 6.0
                                                         << QList<int>{0, 2, 4};
    // From column 5 back to 3 is 12 and from 3 to 0 is 18, so all three texts stay. The empty
    // columns take up width but are not candidates themselves.
    QTest::newRow("empty labels passed over") << QStringList{"a", "", "", "b", "", "c"} << 6.0
                                              << QList<int>{0, 3, 5};
    // Column 1 is 10 away from column 3 and is dropped. Column 0 is then measured from column 3,
    // the last one kept, and fits with 15.
    QTest::newRow("too close after an empty one") << QStringList{"a", "b", "", "c"} << 5.0 << QList<int>{0, 3};
}

void InsightTabTest::labelsNeverOverlap()
{
    QFETCH(QStringList, labels);
    QFETCH(double, slotWidth);
    QList<BarSlot> columns;
    for (const QString &label : labels)
        columns << BarSlot{label, {}, false};
    // Labels 10 wide with a gap of 2 need 12 between centres.
    QTEST(labelledColumns(columns, slotWidth, 10, 2), "expected");
}

void InsightTabTest::tabShowsTheChosenPumpAndRange()
{
    TestStore store;
    QString code;
    QString unweighed;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        unweighed = storeSamplePump(db, 4, 120);
        code = storeSamplePump(db, 3, 120);
        QVERIFY2(!code.isEmpty() && !unweighed.isEmpty(), qPrintable(db.lastError()));
        QVERIFY(db.exec(QStringLiteral("update 仪器登记 set 体重=? where 机身码=?"), {QStringLiteral("60"), code}));
    }
    MainWindow window(TestStore::store());
    window.resize(screenWidth, screenHeight);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget_main"));
    QVERIFY(tabs);
    QCOMPARE(tabs->tabText(0), QStringLiteral("数据"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("概览"));
    QCOMPARE(tabs->currentIndex(), 0); // the panel is what the window opens on

    // The weighed pump, whichever the selector lists first.
    for (QComboBox *box : window.findChildren<QComboBox *>())
        if (const int index = box->findText(code); index >= 0)
            box->setCurrentIndex(index);
    tabs->setCurrentIndex(1);
    auto *range = window.findChild<QComboBox *>(QStringLiteral("comboBox_range"));
    auto *rangeLabel = window.findChild<QLabel *>(QStringLiteral("label_range"));
    auto *split = window.findChild<QLabel *>(QStringLiteral("label_split"));
    auto *dayChart = window.findChild<StackedBarChart *>(QStringLiteral("chart_daySplit"));
    QVERIFY(range && rangeLabel && split && dayChart);
    QCOMPARE(range->currentText(), QStringLiteral("最近14天"));
    QVERIFY2(rangeLabel->text().endsWith(QStringLiteral("（14 天）")), qPrintable(rangeLabel->text()));
    QCOMPARE(dayChart->shownColumns().size(), 14);
    QVERIFY2(split->text().contains(QStringLiteral("U/kg/天")), qPrintable(split->text()));
    QVERIFY2(split->text().contains(QStringLiteral(" U")), qPrintable(split->text()));
    saveScreen(window, QStringLiteral("overview-14-days"));

    range->setCurrentIndex(range->findText(QStringLiteral("全部")));
    QVERIFY(dayChart->shownColumns().size() >= 14);
    QVERIFY2(!rangeLabel->text().endsWith(QStringLiteral("（14 天）")), qPrintable(rangeLabel->text()));
    saveScreen(window, QStringLiteral("overview-all"));

    // 自定义 starts from the pump's own span; the pickers are live only then.
    auto *from = window.findChild<QDateEdit *>(QStringLiteral("dateEdit_from"));
    auto *to = window.findChild<QDateEdit *>(QStringLiteral("dateEdit_to"));
    QVERIFY(from && to);
    QVERIFY(!from->isEnabled());
    range->setCurrentIndex(range->findText(QStringLiteral("自定义")));
    QVERIFY(from->isEnabled() && to->isEnabled());
    QCOMPARE(dayChart->shownColumns().size(), from->date().daysTo(to->date()) + 1);
    const QDate first = to->date().addDays(-6);
    from->setDate(to->date());
    to->setDate(first); // given backwards, read forwards
    QCOMPARE(dayChart->shownColumns().size(), 7);
    QVERIFY2(rangeLabel->text().startsWith(first.toString(Qt::ISODate)), qPrintable(rangeLabel->text()));

    // Without a registered weight there is no dose per kilogram, not a made-up one.
    InsightTab tab(TestStore::store());
    tab.show();
    tab.showPump(unweighed);
    const QString unweighedSplit = tab.findChild<QLabel *>(QStringLiteral("label_split"))->text();
    QVERIFY2(unweighedSplit.contains(QStringLiteral("日均总量")), qPrintable(unweighedSplit));
    QVERIFY2(!unweighedSplit.contains(QStringLiteral("U/kg")), qPrintable(unweighedSplit));
}

QTEST_MAIN(InsightTabTest)
#include "tst_insighttab.moc"
