#include "mainwindow.h"
#include "menuentry.h"
#include "modalsteps.h"
#include "operationlog.h"
#include "operationlogdialog.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Column 机身码 and 操作 in the dialog's table.
constexpr int bodyCodeColumn = 5;
// Both indexes count from 0 in the order of the titles compared in linesNewestFirst: 操作 is the
// fifth title, so 4.
constexpr int operationColumn = 4;

// Reads the texts from the model, top to bottom, so the dialog need not be shown. A table without
// rows gives an empty list.
QStringList column(const QTableView *table, int column)
{
    QStringList cells;
    const QAbstractItemModel *model = table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, column).data().toString();
    return cells;
}

// Two pumps saved, the first deleted, the second's registration updated.
bool storeHistory(QStringList *codes)
{
    PumpDatabase db(TestStore::store());
    db.open();
    *codes = {storeSamplePump(db, 1, 3), storeSamplePump(db, 2, 3)};
    return !codes->contains(QString()) && deletePump(db, codes->at(0)) && db.inTransaction([&] {
        return OperationLog::append(db, OperationLog::Operation::RegistrationUpdate, codes->at(1));
    }, codes->at(1));
}

} // namespace

class OperationLogDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void linesNewestFirst();
    void filterByBodyCode_data();
    void filterByBodyCode();
    void readFailureIsSaid();
    void openedFromTheMenu();
};

void OperationLogDialogTest::linesNewestFirst()
{
    TestStore store;
    QStringList codes;
    QVERIFY(storeHistory(&codes));
    OperationLogDialog dialog(TestStore::store());
    auto *table = dialog.findChild<QTableView *>();
    QStringList titles;
    for (int i = 0; i < table->model()->columnCount(); ++i)
        titles << table->model()->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(titles, QStringList({"时间", "工作站", "系统用户", "数据库用户", "操作", "机身码", "说明"}));
    QCOMPARE(column(table, operationColumn), QStringList({"登记更新", "删除", "新泵保存", "新泵保存"}));
    QCOMPARE(column(table, bodyCodeColumn), QStringList({codes.at(1), codes.at(0), codes.at(1), codes.at(0)}));
    QCOMPARE(dialog.findChild<QLabel *>("status")->text(), "共 4 条");
    QVERIFY(table->editTriggers() == QAbstractItemView::NoEditTriggers);
    QCOMPARE(dialog.findChild<QPushButton *>()->text(), "关闭");
}

// The codes exist only after the test itself has stored the pumps, so a row names a pump by index
// and filterByBodyCode looks up its code.
void OperationLogDialogTest::filterByBodyCode_data()
{
    QTest::addColumn<int>("pump");  // index into the stored codes; -1 types the text below instead
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("operations");
    QTest::newRow("empty shows all") << -1 << "" << QStringList{"登记更新", "删除", "新泵保存", "新泵保存"};
    QTest::newRow("deleted pump") << 0 << "" << QStringList{"删除", "新泵保存"};
    QTest::newRow("stored pump") << 1 << "" << QStringList{"登记更新", "新泵保存"};
    QTest::newRow("no such code") << -1 << "99999999999" << QStringList{};
    QTest::newRow("spaces around ignored") << -1 << "   " << QStringList{"登记更新", "删除", "新泵保存", "新泵保存"};
}

void OperationLogDialogTest::filterByBodyCode()
{
    QFETCH(int, pump);
    QFETCH(QString, typed);
    QFETCH(QStringList, operations);
    TestStore store;
    QStringList codes;
    QVERIFY(storeHistory(&codes));
    OperationLogDialog dialog(TestStore::store());
    auto *edit = dialog.findChild<QLineEdit *>("bodyCodeFilter");
    const QString text = pump >= 0 ? codes.at(pump) : typed;
    QTest::keyClicks(edit, text);
    auto *table = dialog.findChild<QTableView *>();
    QCOMPARE(column(table, operationColumn), operations);
    if (pump >= 0)
        QCOMPARE(column(table, bodyCodeColumn), QStringList(operations.size(), codes.at(pump)));
    QCOMPARE(dialog.findChild<QLabel *>("status")->text(), QStringLiteral("共 %1 条").arg(operations.size()));
}

void OperationLogDialogTest::readFailureIsSaid()
{
    TestStore store;
    TestStore::readOnlyWithout(QStringLiteral("操作日志"));
    OperationLogDialog dialog(TestStore::store());
    const QString status = dialog.findChild<QLabel *>("status")->text();
    QCOMPARE(status, "无法读取操作日志：数据库中没有数据表“操作日志”，且无权创建它");
    QTest::keyClicks(dialog.findChild<QLineEdit *>("bodyCodeFilter"), "1");
    QCOMPARE(dialog.findChild<QLabel *>("status")->text(), status);
    QCOMPARE(dialog.findChild<QTableView *>()->model()->rowCount(), 0);
}

void OperationLogDialogTest::openedFromTheMenu()
{
    TestStore store;
    QStringList codes;
    QVERIFY(storeHistory(&codes));
    MainWindow window(TestStore::store());
    QMenu *menu = nullptr;
    for (QAction *action : window.menuBar()->actions())
        if (menuName(action) == QStringLiteral("记录查看"))
            menu = action->menu();
    QVERIFY(menu);
    const QList<QAction *> items = menu->actions();
    // The whole menu's order is checked with the main window; here only that the entry opens the dialog.
    QAction *entry = nullptr;
    for (QAction *item : items)
        if (menuName(item) == QStringLiteral("操作日志..."))
            entry = item;
    QVERIFY(entry);
    int rows = -1;
    auto outcome = ModalSteps::whenShown<OperationLogDialog>([&](OperationLogDialog *dialog) {
        rows = dialog->findChild<QTableView *>()->model()->rowCount();
        dialog->reject();
    });
    entry->trigger();
    QVERIFY(outcome->ran);
    QCOMPARE(rows, 4);
}

QTEST_MAIN(OperationLogDialogTest)
#include "tst_operationlogdialog.moc"
