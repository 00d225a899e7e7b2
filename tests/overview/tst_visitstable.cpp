#include "mainwindow.h"
#include "recordtime.h"
#include "teststore.h"
#include "visitpumps.h"
#include "visitrows.h"
#include "visitstable.h"
#include "visittexts.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {

constexpr int screenWidth = 1366;
constexpr int screenHeight = 768;
// A fixed day, because the expected dates are written out below: 30 days back is 2025-02-13, and
// 30 more is 2025-01-14.
const QDate lastVisit(2025, 3, 15);

// Fills in only the body code, end time and raw bytes; the other fields keep their defaults. Each
// entry gets the same end, 2025-03-15 11:00, so the differing dates and the 10:30 expected in the
// table have to come out of the frames.
DownloadLog::Entry logRow(const SimPump &pump)
{
    DownloadLog::Entry row;
    row.bodyCode = QString::fromLatin1(pump.bodyCode);
    row.end = QDateTime(lastVisit, QTime(11, 0));
    row.rawBytes = PumpEncoder::frames(pump).join();
    return row;
}

// Needs an item in each cell of the column, since item() returns null for a cell that was never
// set.
QStringList column(const QTableWidget &table, int column)
{
    QStringList texts;
    for (int row = 0; row < table.rowCount(); ++row)
        texts << table.item(row, column)->text();
    return texts;
}

} // namespace

class VisitsTableTest : public QObject {
    Q_OBJECT

private slots:
    void showsRowsAndNotes();
    void tabShowsTheVisitsOfTheChosenPump();
    void tabLeavesTheTable();
};

void VisitsTableTest::showsRowsAndNotes()
{
    QList<DownloadLog::Entry> saved;
    for (const SimPump &pump : VisitPumps::threeVisits(lastVisit))
        saved << logRow(pump);
    VisitsTable widget;
    widget.show();
    auto *table = widget.findChild<QTableWidget *>(QStringLiteral("tableWidget_visits"));
    auto *notes = widget.findChild<QLabel *>(QStringLiteral("label_visitNotes"));
    QVERIFY(table && notes);

    widget.showVisits(visitRows(saved, saved.first().bodyCode));
    QCOMPARE(table->columnCount(), int(VisitText::columnTitles().size()));
    QCOMPARE(table->horizontalHeaderItem(VisitText::MeanTotal)->text(), QStringLiteral("日均总量"));
    // The saved time, and under it the pump's clock, by which the rows go.
    QStringList pumpClocks;
    for (const QString &cell : column(*table, VisitText::Time)) {
        QVERIFY2(RecordTime::momentFromText(cell.section(u'\n', 0, 0)).isValid(), qPrintable(cell));
        pumpClocks << cell.section(u'\n', 1);
    }
    QCOMPARE(pumpClocks, (QStringList{"泵时间 2025-03-15 10:30", "泵时间 2025-02-13 10:30", "泵时间 2025-01-14 10:30"}));
    QCOMPARE(column(*table, VisitText::Changes).first(), QStringLiteral("时段4基础率：0.8 U/h → 1.2 U/h"));
    QVERIFY2(table->item(0, VisitText::MeanTotal)->text().endsWith(QStringLiteral(" U/天")),
             qPrintable(table->item(0, VisitText::MeanTotal)->text()));
    QVERIFY2(notes->text().contains(QStringLiteral("前 14 天")), qPrintable(notes->text()));

    // A log that cannot be read leaves no stale rows behind and says why.
    widget.showVisits(Visits{}, QStringLiteral("没有数据表"));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(notes->text(), QStringLiteral("无法读取下载记录：没有数据表"));
}

void VisitsTableTest::tabShowsTheVisitsOfTheChosenPump()
{
    TestStore store;
    QString error;
    const QString code = VisitPumps::storeThreeVisits(lastVisit, &error);
    QVERIFY2(!code.isEmpty(), qPrintable(error));
    MainWindow window(TestStore::store());
    window.resize(screenWidth, screenHeight);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QComboBox *box : window.findChildren<QComboBox *>())
        if (const int index = box->findText(code); index >= 0)
            box->setCurrentIndex(index);
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget_main"));
    QVERIFY(tabs);
    for (int index = 0; index < tabs->count(); ++index)
        if (tabs->tabText(index) == QStringLiteral("概览"))
            tabs->setCurrentIndex(index);
    auto *overviewPages = window.findChild<QTabWidget *>(QStringLiteral("tabWidget_overview"));
    QVERIFY(overviewPages);
    for (int index = 0; index < overviewPages->count(); ++index)
        if (overviewPages->tabText(index) == QStringLiteral("就诊对比"))
            overviewPages->setCurrentIndex(index);
    auto *table = window.findChild<QTableWidget *>(QStringLiteral("tableWidget_visits"));
    QVERIFY(table);
    QTRY_COMPARE(table->rowCount(), 3);
    QVERIFY(table->isVisible());

    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    QVERIFY(window.grab().save(QDir(QStringLiteral(SCREENS_DIR)).filePath(QStringLiteral("visits.png"))));
}

// One Tab leaves the table, however many cells it has; the arrows go from cell to cell.
void VisitsTableTest::tabLeavesTheTable()
{
    QList<DownloadLog::Entry> saved;
    for (const SimPump &pump : VisitPumps::threeVisits(lastVisit))
        saved << logRow(pump);
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *widget = new VisitsTable(&window);
    auto *after = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(before);
    layout->addWidget(widget);
    layout->addWidget(after);
    widget->showVisits(visitRows(saved, saved.first().bodyCode));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *table = widget->findChild<QTableWidget *>(QStringLiteral("tableWidget_visits"));
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->currentColumn(), 1);
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), after);
}

QTEST_MAIN(VisitsTableTest)
#include "tst_visitstable.moc"
