#include "mainwindow.h"
#include "messageboxanswer.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "pumptables.h"
#include "recyclebindialog.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// Columns 机身码, 使用者 and 操作 in the dialog's table.
constexpr int bodyCodeColumn = 3;
// These index the list returned by row(), which holds the model's columns from 0 on.
constexpr int userNameColumn = 4;
constexpr int removalColumn = 5;

using Button = QMessageBox::StandardButton;

QStringList samplePumps(int count)
{
    PumpDatabase db(TestStore::store());
    db.open();
    return storeSamplePumps(db, count, 3);
}

// Lists all entries, not just the current one, so a test can tell a pump that was removed from one
// that is merely not selected.
QStringList entries(const QComboBox *selector)
{
    QStringList texts;
    for (int i = 0; i < selector->count(); ++i)
        texts << selector->itemText(i);
    return texts;
}

QStringList row(const RecycleBinDialog *dialog, int row)
{
    const QAbstractItemModel *model = dialog->findChild<QTableView *>()->model();
    QStringList cells;
    for (int column = 0; column < model->columnCount(); ++column)
        cells << model->index(row, column).data().toString();
    return cells;
}

void saveScreen(QWidget *widget, const QString &name)
{
    // Saving does not create folders, so the path is made first. A picture that cannot be written
    // does not fail the test.
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    widget->grab().save(QStringLiteral(SCREENS_DIR "/%1.png").arg(name));
}

// Deletes the selector's current pump through the delete action, answering 是.
QString deleteShownPump(MainWindow &window)
{
    MessageBoxAnswer yes(Button::Yes);
    window.findChild<QAction *>("deldataAct")->trigger();
    return yes.text();
}

// Opens 记录查看 → 回收站... and runs steps on the dialog, then closes it.
bool inRecycleBin(MainWindow &window, const std::function<void(RecycleBinDialog *)> &steps)
{
    // The result is false when the dialog never appeared; the caller's variables then still hold
    // their initial values. The reject() after the steps lets trigger() return.
    auto outcome = ModalSteps::whenShown<RecycleBinDialog>([&](RecycleBinDialog *dialog) {
        steps(dialog);
        dialog->reject();
    });
    window.findChild<QAction *>("recycleBinAct")->trigger();
    return outcome->ran;
}

} // namespace

// The recycle bin as the nurse reaches it: delete in the main window, 恢复 and 永久删除 in the bin.
class RecycleBinDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void deleteThenRestoreShowsThePumpAgain();
    void purgeAsksFirst();
    void restoreIntoAnotherUserAsksFirst();
    void deleteNeedsAPump();
};

void RecycleBinDialogTest::deleteThenRestoreShowsThePumpAgain()
{
    TestStore store;
    const QStringList codes = samplePumps(2);
    QVERIFY(!codes.isEmpty());
    MainWindow window(TestStore::store());
    window.resize(1100, 750);
    window.show();
    auto *selector = window.findChild<QComboBox *>();
    selector->setCurrentText(codes.at(0));
    QCOMPARE(selector->currentText(), codes.at(0));

    QCOMPARE(deleteShownPump(window),
             QStringLiteral("删除后可在“记录查看 → 回收站...”中恢复。\r\n确定删除机身码:%1所有记录吗？").arg(codes.at(0)));
    QVERIFY(!entries(selector).contains(codes.at(0)));

    QStringList listed;
    QString status;
    QVERIFY(inRecycleBin(window, [&](RecycleBinDialog *dialog) {
        listed = row(dialog, 0);
        saveScreen(dialog, QStringLiteral("recyclebin-deleted"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("restoreButton"), Qt::LeftButton);
        status = dialog->findChild<QLabel *>("status")->text();
    }));
    QCOMPARE(listed.at(bodyCodeColumn), codes.at(0));
    QCOMPARE(listed.at(userNameColumn), QStringLiteral("用户1"));
    QCOMPARE(listed.at(removalColumn), QStringLiteral("删除"));
    QCOMPARE(status, QStringLiteral("已恢复机身码 %1 的记录").arg(codes.at(0)));

    QCOMPARE(selector->currentText(), codes.at(0));
    QCOMPARE(window.statusBar()->currentMessage(), status);
    QVERIFY(!window.findChild<QLineEdit *>("editBcdTime")->text().isEmpty());
    QCOMPARE(store.count(PumpTables::parameters, QStringLiteral("机身码='%1'").arg(codes.at(0))), 1);
    saveScreen(&window, QStringLiteral("recyclebin-restored"));
}

void RecycleBinDialogTest::purgeAsksFirst()
{
    TestStore store;
    const QStringList codes = samplePumps(1);
    QVERIFY(!codes.isEmpty());
    MainWindow window(TestStore::store());
    deleteShownPump(window);

    int rowsAfterNo = -1;
    QString question;
    QString status;
    QVERIFY(inRecycleBin(window, [&](RecycleBinDialog *dialog) {
        auto *purge = dialog->findChild<QPushButton *>("purgeButton");
        {
            MessageBoxAnswer no(Button::No);
            QTest::mouseClick(purge, Qt::LeftButton);
            question = no.text();
        }
        rowsAfterNo = dialog->findChild<QTableView *>()->model()->rowCount();
        MessageBoxAnswer yes(Button::Yes);
        QTest::mouseClick(purge, Qt::LeftButton);
        status = dialog->findChild<QLabel *>("status")->text();
    }));
    QVERIFY2(question.startsWith(QStringLiteral("永久删除后不能再恢复。")), qPrintable(question));
    QCOMPARE(rowsAfterNo, 1);
    QCOMPARE(status, QStringLiteral("回收站是空的"));
    QCOMPARE(store.count(QStringLiteral("回收站")), 0);
}

// The pump was deleted before it went to the next patient: 张三's records must not join 李四's
// unless the nurse says so, knowing whose they are.
void RecycleBinDialogTest::restoreIntoAnotherUserAsksFirst()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(5, 1);
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, pump, QStringLiteral("张三"));
    QVERIFY(!code.isEmpty());
    MainWindow window(TestStore::store());
    deleteShownPump(window);
    SimPump nextPatient = PumpEncoder::samplePump(7, 3);
    nextPatient.bodyCode = pump.bodyCode;
    QCOMPARE(storeSamplePump(db, nextPatient, QStringLiteral("李四")), code);
    const QString pumpRows = QStringLiteral("机身码='%1'").arg(code);
    const int recordsBefore = store.count(PumpTables::bolusRecords, pumpRows);

    QString question;
    Button preset = Button::NoButton;
    int entriesAfterNo = -1;
    int recordsAfterNo = -1;
    QVERIFY(inRecycleBin(window, [&](RecycleBinDialog *dialog) {
        auto *restore = dialog->findChild<QPushButton *>("restoreButton");
        {
            MessageBoxAnswer no(Button::No);
            QTest::mouseClick(restore, Qt::LeftButton);
            question = no.text();
            preset = no.defaultButton();
        }
        entriesAfterNo = dialog->findChild<QTableView *>()->model()->rowCount();
        recordsAfterNo = store.count(PumpTables::bolusRecords, pumpRows);
        MessageBoxAnswer yes(Button::Yes);
        QTest::mouseClick(restore, Qt::LeftButton);
    }));
    QVERIFY2(question.contains(QStringLiteral("张三")) && question.contains(QStringLiteral("李四"))
                 && question.contains(code),
             qPrintable(question));
    QCOMPARE(preset, Button::No);
    QCOMPARE(entriesAfterNo, 1);
    QCOMPARE(recordsAfterNo, recordsBefore);

    QCOMPARE(store.count(QStringLiteral("回收站")), 0);
    QVERIFY(store.count(PumpTables::bolusRecords, pumpRows) > recordsBefore);
    const QList<QStringList> restoreLines =
        store.rows(QStringLiteral("(select 说明 from 操作日志 where 操作='恢复' and %1)").arg(pumpRows));
    QCOMPARE(restoreLines.size(), 1);
    const QString detail = restoreLines.first().value(0);
    QVERIFY2(detail.contains(QStringLiteral("张三")) && detail.contains(QStringLiteral("李四")), qPrintable(detail));
}

void RecycleBinDialogTest::deleteNeedsAPump()
{
    TestStore store;
    MainWindow window(TestStore::store());
    auto *deleteAction = window.findChild<QAction *>("deldataAct");
    QVERIFY(!deleteAction->isEnabled());
    QVERIFY(!samplePumps(1).isEmpty());
    window.findChild<QAction *>("reloadPumpListAct")->trigger();
    QVERIFY(deleteAction->isEnabled());
}

QTEST_MAIN(RecycleBinDialogTest)
#include "tst_recyclebindialog.moc"
