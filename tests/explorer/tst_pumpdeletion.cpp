#include "dataexplor.h"
#include "mainwindow.h"
#include "messageboxanswer.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"
#include "refreshlog.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QAction>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// The fields helper reads the line edits in this order, so two of its results can be compared item
// by item.
const char *const parameterFields[] = {"editBcdTime", "editBoxVolume", "editInfuseMode", "edittBaseRate",
                                       "edittBaseTime", "editdayTotled", "editmaxBase", "editmaxBolus",
                                       "editmaxDaily", "editinsulinCOEF", "editBoluslist", "editchoCOEF",
                                       "editTargetBlood"};

QStringList fields(const QWidget &panel)
{
    QStringList texts;
    for (const char *name : parameterFields)
        texts << panel.findChild<QLineEdit *>(name)->text();
    return texts;
}

QString question(const QString &bodyCode)
{
    return QStringLiteral("删除后可在“记录查看 → 回收站...”中恢复。\r\n确定删除机身码:%1所有记录吗？").arg(bodyCode);
}

// Refuses any delete from the table that is deleted last, so the first six have already run.
bool refuseLastDelete()
{
    return TestStore::refuse(QStringLiteral("delete"), PumpTables::primingRecords);
}


QStringList entries(const QComboBox *selector)
{
    QStringList texts;
    for (int i = 0; i < selector->count(); ++i)
        texts << selector->itemText(i);
    return texts;
}

QStringList samplePumps(int count)
{
    PumpDatabase db(TestStore::store());
    db.open();
    return storeSamplePumps(db, count, 3);
}

} // namespace

class PumpDeletionTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void yesRemovesOnlyThatPump_data();
    void yesRemovesOnlyThatPump();
    void noChangesNothing();
    void failedDeleteKeepsEverything();
    void mainWindowShowsTheNextPump_data();
    void mainWindowShowsTheNextPump();
    void enterKeepsThePump();
};

void PumpDeletionTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    RefreshLog::start();
}

void PumpDeletionTest::init()
{
    // Qt calls this before each test function and each of its data rows, so no row sees the
    // refreshes of an earlier one.
    RefreshLog::clear();
}

void PumpDeletionTest::yesRemovesOnlyThatPump_data()
{
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<QString>("kept");
    // If the code were cut at its quote, the rows of o would go instead of those of o'neil.
    QTest::newRow("body code with a quote") << "o'neil" << "o";
    QTest::newRow("the other way round") << "o" << "o'neil";
    QTest::newRow("empty code") << "" << "10000000001";
    // Pasted into a quoted condition, this would be true for every row, and the kept pump would
    // vanish too.
    QTest::newRow("code that tries to widen the delete") << "x' or '1'='1" << "10000000001";
}

void PumpDeletionTest::yesRemovesOnlyThatPump()
{
    QFETCH(QString, deleted);
    QFETCH(QString, kept);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    for (const QString &code : {deleted, kept, deleted})
        QVERIFY(PumpRows::addToEveryTable(db, code));
    QMap<QString, QList<QStringList>> expected = PumpRows::everything(store);
    for (auto &rows : expected)
        rows.removeIf([&](const QStringList &row) { return row.value(0) == deleted; });
    DataExplor panel(TestStore::store());
    panel.refreshParameters(deleted);
    QVERIFY(!fields(panel).contains(QString()));

    MessageBoxAnswer yes(QMessageBox::Yes);
    QVERIFY(panel.deletePumpData(deleted));
    QVERIFY(yes.seen());
    QCOMPARE(yes.title(), "数据删除");
    QCOMPARE(yes.text(), question(deleted));
    QCOMPARE(yes.icon(), QMessageBox::Warning);
    QCOMPARE(PumpRows::everything(store), expected);
    QCOMPARE(fields(panel), QStringList(std::size(parameterFields), QString()));
}

void PumpDeletionTest::noChangesNothing()
{
    TestStore store;
    const QStringList codes = samplePumps(2);
    QVERIFY(!codes.isEmpty());
    const auto before = PumpRows::everything(store);
    DataExplor panel(TestStore::store());
    panel.refreshParameters(codes.first());
    const QStringList shown = fields(panel);

    MessageBoxAnswer no(QMessageBox::No);
    QVERIFY(!panel.deletePumpData(codes.first()));
    QVERIFY(no.seen());
    QCOMPARE(PumpRows::everything(store), before);
    QCOMPARE(fields(panel), shown);
}

void PumpDeletionTest::failedDeleteKeepsEverything()
{
    TestStore store;
    const QStringList codes = samplePumps(2);
    QVERIFY(!codes.isEmpty());
    MainWindow window(TestStore::store());
    auto *selector = window.findChild<QComboBox *>();
    const QStringList shown = fields(*window.centralWidget());
    QVERIFY(!shown.contains(QString()));
    QVERIFY(refuseLastDelete());
    const auto before = PumpRows::everything(store);
    for (const QString &table : PumpTables::deleteOrder())
        QVERIFY2(PumpRows::count(store, table, codes.first()) > 0, qPrintable(table));
    RefreshLog::clear();

    MessageBoxAnswer yes(QMessageBox::Yes);
    MessageBoxAnswer failure(QMessageBox::Ok);
    window.findChild<QAction *>("deldataAct")->trigger();
    QVERIFY(yes.seen());
    QVERIFY(failure.seen());
    QCOMPARE(failure.title(), "数据删除");
    QCOMPARE(failure.icon(), QMessageBox::Warning);
    QVERIFY2(failure.text().startsWith("删除失败：") && failure.text().contains("test refuses"),
             qPrintable(failure.text()));
    QCOMPARE(PumpRows::everything(store), before);
    QCOMPARE(entries(selector), codes);
    QCOMPARE(selector->currentText(), codes.first());
    QCOMPARE(fields(*window.centralWidget()), shown);
    QVERIFY(RefreshLog::entries().isEmpty());
}

void PumpDeletionTest::mainWindowShowsTheNextPump_data()
{
    QTest::addColumn<int>("pumps");
    QTest::addColumn<int>("deletedIndex");
    QTest::addColumn<int>("nextIndex"); // in the list before the delete; -1: none left
    QTest::newRow("first of three") << 3 << 0 << 1;
    QTest::newRow("middle of three") << 3 << 1 << 2;
    // Normally the pump after the deleted one takes its place. After index 2 there is none, so
    // index 1, the one before, is shown.
    QTest::newRow("last of three") << 3 << 2 << 1;
    QTest::newRow("the only pump") << 1 << 0 << -1;
}

void PumpDeletionTest::mainWindowShowsTheNextPump()
{
    QFETCH(int, pumps);
    QFETCH(int, deletedIndex);
    QFETCH(int, nextIndex);
    TestStore store;
    const QStringList codes = samplePumps(pumps);
    QVERIFY(!codes.isEmpty());
    const QString deleted = codes.at(deletedIndex);
    const QString next = nextIndex < 0 ? QString() : codes.at(nextIndex);
    MainWindow window(TestStore::store());
    auto *selector = window.findChild<QComboBox *>();
    selector->setCurrentIndex(deletedIndex);
    auto *panel = window.findChild<DataExplor *>();
    RefreshLog::clear();

    MessageBoxAnswer yes(QMessageBox::Yes);
    window.findChild<QAction *>("deldataAct")->trigger();
    QVERIFY(yes.seen());
    QCOMPARE(yes.text(), question(deleted));
    // First the deleted pump, now without data, then the pump that takes its place.
    QCOMPARE(RefreshLog::entries(), (QStringList{RefreshLog::refreshOf(deleted), RefreshLog::refreshOf(next)}));
    QStringList remaining = codes;
    remaining.removeAt(deletedIndex);
    QCOMPARE(entries(selector), remaining);
    QCOMPARE(selector->currentText(), next);
    for (const QString &table : PumpTables::deleteOrder())
        QCOMPARE(PumpRows::count(store, table, deleted), 0);

    const QStringList tables{"tableView_beforeDinnerInfusion", "tableView_dayTotled", "tableView_gased",
                             "tableView_alarm"};
    for (const QString &name : tables) {
        const QAbstractItemModel *model = panel->findChild<QTableView *>(name)->model();
        QCOMPARE(model->rowCount(), next.isEmpty() ? 0 : 3);
        for (int row = 0; row < model->rowCount(); ++row)
            QCOMPARE(model->index(row, 0).data().toString(), next);
    }
    const int items = panel->findChild<QGraphicsView *>("graphicsView_24base")->scene()->items().size();
    QCOMPARE(items, next.isEmpty() ? 1 : 25);
    // The fields show what a fresh panel shows for that pump.
    DataExplor fresh(TestStore::store());
    fresh.refreshParameters(next);
    QCOMPARE(fields(*panel), fields(fresh));
    QCOMPARE(fields(*panel).contains(QString()), next.isEmpty());
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("已删除机身码 %1 的全部记录").arg(deleted));
}

// A patient's data is gone for good after a delete, so an Enter alone must not do it.
void PumpDeletionTest::enterKeepsThePump()
{
    TestStore store;
    const QStringList codes = samplePumps(1);
    QVERIFY(!codes.isEmpty());
    const auto before = PumpRows::everything(store);
    MainWindow window(TestStore::store());
    QString defaultButton;
    const auto asked = ModalSteps::whenShown<QMessageBox>([&](QMessageBox *box) {
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    window.findChild<QAction *>("deldataAct")->trigger();
    QVERIFY(asked->ran);
    QVERIFY2(defaultButton.contains("No") || defaultButton.contains("否"), qPrintable(defaultButton));
    QCOMPARE(PumpRows::everything(store), before);
    QCOMPARE(entries(window.findChild<QComboBox *>()), codes);
}

QTEST_MAIN(PumpDeletionTest)
#include "tst_pumpdeletion.moc"
