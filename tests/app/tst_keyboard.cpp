#include "about.h"
#include "clinicpumps.h"
#include "download.h"
#include "mainwindow.h"
#include "messageboxanswer.h"
#include "modalsteps.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "patientlistdialog.h"
#include "refreshlog.h"
#include "registpump.h"
#include "teststore.h"
#include "typing.h"
#include "userguidewindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

namespace {

// The real window over a clinic of 300 pumps, shown and active.
struct ShownWindow {
    TestStore store;
    std::unique_ptr<MainWindow> window;
    bool open()
    {
        PumpDatabase db;
        db.open();
        if (!ClinicPumps::store(db, ClinicPumps::clinic(300)))
            return false;
        window = std::make_unique<MainWindow>();
        window->resize(1280, 800);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
    QComboBox *selector() const { return window->findChild<QComboBox *>(); }
    QTableView *table(const char *name) const { return window->findChild<QTableView *>(name); }
    QWidget *focus() const { return QApplication::focusWidget(); }
};

// Runs keys on the next popup menu once it is open: the context menu blocks until it closes.
void whenMenuOpens(const std::function<void(QMenu *)> &steps)
{
    auto poll = std::make_shared<std::function<void(int)>>();
    // Only the pending timer keeps the poll alive; it must not keep itself.
    const std::weak_ptr<std::function<void(int)>> self = poll;
    *poll = [self, steps](int left) {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            steps(menu);
            return;
        }
        if (left > 0)
            QTimer::singleShot(20, [poll = self.lock(), left] { (*poll)(left - 1); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(100); });
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shortcutsOpenTheirWindows_data();
    void shortcutsOpenTheirWindows();
    void f1OpensTheUserGuide();
    void quitWithCtrlQ();
    void deleteOnlyWhereAPumpIsLookedAt_data();
    void deleteOnlyWhereAPumpIsLookedAt();
    void tabGoesFromSelectorThroughTables();
    void dialogsByKeyboardAlone_data();
    void dialogsByKeyboardAlone();
    void findSortAndCopyWithoutMouse();
};

void KeyboardTest::initTestCase()
{
    RefreshLog::start();
}

void KeyboardTest::shortcutsOpenTheirWindows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::newRow("Ctrl+D 下载") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::ControlModifier) << "数据下载";
    QTest::newRow("Ctrl+R 仪器登记") << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier) << "仪器登记";
    QTest::newRow("Ctrl+F 病人列表") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::ControlModifier) << "病人列表";
}

void KeyboardTest::shortcutsOpenTheirWindows()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, title);
    ShownWindow shown;
    QVERIFY(shown.open());
    QString seen;
    auto outcome = ModalSteps::whenShown<QDialog>(
        [&](QDialog *dialog) {
            seen = dialog->windowTitle();
            dialog->reject();
        },
        5000);
    QTest::keyClick(shown.focus(), Qt::Key(key), modifiers);
    QTRY_VERIFY(outcome->ran);
    QCOMPARE(seen, title);
    QVERIFY(shown.window->isVisible());
}

// F1 opens the guide beside the main window, not as a box that blocks it; again F1 raises the
// same window instead of opening a second one.
void KeyboardTest::f1OpensTheUserGuide()
{
    ShownWindow shown;
    QVERIFY(shown.open());
    QTest::keyClick(shown.focus(), Qt::Key_F1);
    auto *guide = shown.window->findChild<UserGuideWindow *>();
    QVERIFY(guide);
    QVERIFY(guide->isVisible());
    QVERIFY(!guide->isModal());
    QVERIFY(guide->browser()->toPlainText().startsWith(QStringLiteral("胰岛素泵数据下载软件 使用说明")));
    QTest::keyClick(shown.window.get(), Qt::Key_F1);
    QCOMPARE(shown.window->findChildren<UserGuideWindow *>().size(), 1);
    QVERIFY(shown.window->isVisible());
}

void KeyboardTest::quitWithCtrlQ()
{
    ShownWindow shown;
    QVERIFY(shown.open());
    QTest::keyClick(shown.focus(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!shown.window->isVisible());
}

void KeyboardTest::deleteOnlyWhereAPumpIsLookedAt_data()
{
    QTest::addColumn<QByteArray>("focused");
    QTest::addColumn<bool>("asked");
    QTest::newRow("selector") << QByteArray("selector") << true;
    QTest::newRow("bolus records") << QByteArray("tableView_beforeDinnerInfusion") << true;
    QTest::newRow("alarm records") << QByteArray("tableView_alarm") << true;
    QTest::newRow("a parameter field") << QByteArray("editBcdTime") << false;
    QTest::newRow("the chart") << QByteArray("graphicsView_24base") << false;
}

void KeyboardTest::deleteOnlyWhereAPumpIsLookedAt()
{
    QFETCH(QByteArray, focused);
    QFETCH(bool, asked);
    ShownWindow shown;
    QVERIFY(shown.open());
    QWidget *target = focused == "selector" ? shown.selector() : shown.window->findChild<QWidget *>(focused);
    QVERIFY(target);
    target->setFocus();
    QCOMPARE(shown.focus(), target);
    MessageBoxAnswer answer(QMessageBox::No, 1500);
    QTest::keyClick(target, Qt::Key_Delete);
    QTest::qWait(asked ? 0 : 300);
    QCOMPARE(answer.seen(), asked);
    if (asked) {
        QCOMPARE(answer.title(), "数据删除");
        QVERIFY(answer.text().contains(shown.selector()->currentText()));
    }
    QCOMPARE(shown.selector()->count(), 300); // answered 否: nothing deleted
}

void KeyboardTest::tabGoesFromSelectorThroughTables()
{
    ShownWindow shown;
    QVERIFY(shown.open());
    QCOMPARE(shown.focus(), shown.selector());
    QStringList visited;
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(shown.focus(), Qt::Key_Tab);
        visited << shown.focus()->objectName();
    }
    QCOMPARE(visited.mid(0, 4), (QStringList{"tableView_beforeDinnerInfusion", "tableView_gased", "tableView_dayTotled",
                                             "tableView_alarm"}));
    QCOMPARE(shown.focus(), shown.selector());
}

void KeyboardTest::dialogsByKeyboardAlone_data()
{
    QTest::addColumn<QString>("dialog");
    // By Tab, in order, from the first focus, until the first again; buttons by their text.
    QTest::addColumn<QStringList>("reached");
    QTest::newRow("下载") << "download" << QStringList{"editUserName", "Comms_PortID", "下载", "关闭", "editUserName"};
    QTest::newRow("仪器登记") << "registration"
                           << QStringList{"eiditUsername", "cbSex", "editAge", "editHeight", "editWeight", "保存", "关闭", "eiditUsername"};
    QTest::newRow("病人列表") << "patients" << QStringList{"searchEdit", "patientView", "选择", "取消", "searchEdit"};
    QTest::newRow("版本信息") << "about" << QStringList{};
}

// Every input and button is reached with Tab, and Escape closes the window.
void KeyboardTest::dialogsByKeyboardAlone()
{
    QFETCH(QString, dialog);
    QFETCH(QStringList, reached);
    TestStore store;
    {
        PumpDatabase db;
        db.open();
        QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(3)));
    }
    std::unique_ptr<QDialog> window;
    if (dialog == "download")
        window = std::make_unique<Download>();
    else if (dialog == "registration")
        window = std::make_unique<RegistPump>();
    else if (dialog == "patients")
        window = std::make_unique<PatientListDialog>();
    else
        window = std::make_unique<About>();
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QStringList visited;
    for (int step = 0; step < reached.size(); ++step) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        auto *button = qobject_cast<QAbstractButton *>(focused);
        visited << (button ? button->text() : focused->objectName());
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(visited, reached);
    QWidget *last = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    QTest::keyClick(last, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

// A nurse finds 王芳 among 300 pumps, sorts her daily totals newest first and copies them, all
// from the keyboard.
void KeyboardTest::findSortAndCopyWithoutMouse()
{
    ShownWindow shown;
    QVERIFY(shown.open());
    RefreshLog::clear();
    auto outcome = ModalSteps::whenShown<QDialog>(
        [](QDialog *) {
            QWidget *search = QApplication::focusWidget();
            typeText(search, "王芳");
            QTest::keyClick(search, Qt::Key_Return);
        },
        5000);
    QTest::keyClick(shown.focus(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(outcome->ran);
    QCOMPARE(shown.selector()->currentText(), "30000000007");
    QCOMPARE(RefreshLog::entries(), QStringList{RefreshLog::refreshOf("30000000007")});
    // The keyboard comes back to the selector (offscreen, no window manager reactivates the window).
    shown.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown.window.get()));
    QTRY_COMPARE(shown.focus(), shown.selector());

    for (int step = 0; step < 3; ++step)
        QTest::keyClick(shown.focus(), Qt::Key_Tab);
    QTableView *daily = shown.table("tableView_dayTotled");
    QCOMPARE(shown.focus(), daily);
    // Home goes to 序号: the body code's column is not shown.
    QTest::keyClick(daily, Qt::Key_Home);
    QTest::keyClick(daily, Qt::Key_Right);
    QCOMPARE(daily->currentIndex().column(), int(RecordColumn::Date));
    QStringList menuTexts;
    whenMenuOpens([&](QMenu *menu) {
        for (QAction *action : menu->actions())
            menuTexts << action->text();
        for (int step = 0; step < 3; ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::keyClick(daily, Qt::Key_F10, Qt::ShiftModifier);
    QTRY_VERIFY(!menuTexts.isEmpty());
    QCOMPARE(menuTexts.at(2), "按本列降序排列");
    QTest::keyClick(daily, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(daily, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             "机身码\t序号\t日期\t时间\t日总量（U）\n"
             "30000000007\t2\t2012-01-02\t08:30\t21.0\n"
             "30000000007\t1\t2012-01-01\t07:30\t20.5\n");
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
