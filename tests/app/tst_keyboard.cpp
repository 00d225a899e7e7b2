#include "about.h"
#include "clinicpumps.h"
#include "download.h"
#include "mainwindow.h"
#include "messageboxanswer.h"
#include "modalsteps.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "patientlistdialog.h"
#include "qtchinesetexts.h"
#include "refreshlog.h"
#include "registpump.h"
#include "screenshots.h"
#include "teststore.h"
#include "typing.h"
#include "userguidewindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QDeadlineTimer>
#include <QtTest>

namespace {

// The real window over a clinic of 300 pumps, shown and active.
struct ShownWindow {
    TestStore store;
    std::unique_ptr<MainWindow> window;
    bool open()
    {
        PumpDatabase db(TestStore::store());
        db.open();
        if (!ClinicPumps::store(db, ClinicPumps::clinic(300)))
            return false;
        window = std::make_unique<MainWindow>(TestStore::store());
        window->resize(1280, 800);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
    QComboBox *selector() const { return window->findChild<QComboBox *>(); }
    QTableView *table(const char *name) const { return window->findChild<QTableView *>(name); }
    QWidget *focus() const { return QApplication::focusWidget(); }
    // The window system hands the keyboard back a moment after a closed window or menu is gone.
    bool focusInWindow() const { return focus() && focus()->window() == window.get() && !QApplication::activePopupWidget(); }
};

// Runs keys on the next popup menu once it is open: the context menu blocks until it closes.
void whenMenuOpens(const std::function<void(QMenu *)> &steps)
{
    auto poll = std::make_shared<std::function<void()>>();
    // Only the pending timer keeps the poll alive; it must not keep itself.
    const std::weak_ptr<std::function<void()>> self = poll;
    // Bounded by time, not by polls: a loaded machine may take seconds to show the menu.
    const QDeadlineTimer deadline(10000);
    *poll = [self, steps, deadline]() {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            steps(menu);
            return;
        }
        if (!deadline.hasExpired())
            QTimer::singleShot(20, [poll = self.lock()] { (*poll)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// The key of a "文件(&F)" text, or 0.
QChar mnemonic(const QString &text)
{
    static const QRegularExpression key(QStringLiteral("\\(&([A-Z0-9])\\)"));
    const QRegularExpressionMatch match = key.match(text);
    return match.hasMatch() ? match.captured(1).at(0) : QChar();
}

// Closes whatever an action opened: modal boxes and dialogs are rejected as they come, other new
// windows closed, until it is destroyed.
class WindowCloser
{
public:
    explicit WindowCloser(QWidget *keep)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [keep] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                if (auto *dialog = qobject_cast<QDialog *>(modal))
                    dialog->reject();
                else
                    modal->close();
                return;
            }
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window != keep && window->isVisible() && !qobject_cast<QMenu *>(window))
                    window->close();
        });
        m_timer.start(30);
    }

private:
    QTimer m_timer;
};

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
    void wholePumpQuestionNeedsItsButton_data();
    void wholePumpQuestionNeedsItsButton();
    void menusByKeyboard();
    void f10OpensTheMenuBar();
    void tabGoesFromSelectorThroughTables();
    void dialogsByKeyboardAlone_data();
    void dialogsByKeyboardAlone();
    void findSortAndCopyWithoutMouse();
};

void KeyboardTest::initTestCase()
{
    RefreshLog::start();
    // Qt's own texts as the program shows them: their keys ("是(&Y)") are part of what is tested.
    useChineseQtTexts(*QCoreApplication::instance());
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
    // In a record table Delete reads as "this row", which is never the whole pump.
    QTest::newRow("bolus records") << QByteArray("tableView_beforeDinnerInfusion") << false;
    QTest::newRow("alarm records") << QByteArray("tableView_alarm") << false;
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

void KeyboardTest::wholePumpQuestionNeedsItsButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("a bare y") << int(Qt::Key_Y) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Space on the focused button") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Alt+Y") << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
}

// A letter typed on into the question must not delete a whole pump; its button's Alt key does.
void KeyboardTest::wholePumpQuestionNeedsItsButton()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, deleted);
    ShownWindow shown;
    QVERIFY(shown.open());
    const QString code = shown.selector()->currentText();
    auto outcome = ModalSteps::whenShown<QMessageBox>(
        [&](QMessageBox *box) {
            // The box's keys work only while it is the active window; a window system may hand
            // the activation back to the main window a moment after the box showed.
            const bool active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 5000);
            if (active) {
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key), modifiers);
                // A button's key clicks it after its press is shown, later on a loaded machine; a
                // key that must not click is given the same short time to do harm.
                if (deleted)
                    QTest::qWaitFor([box] { return !box->isVisible(); }, 5000);
                else
                    QTest::qWait(400);
            }
            // Never left open: a box nobody closes would hold the test until its time runs out.
            if (box->isVisible())
                box->reject();
            QVERIFY(active);
        },
        5000);
    QTest::keyClick(shown.selector(), Qt::Key_Delete);
    QTRY_VERIFY(outcome->ran);
    QTRY_COMPARE(shown.selector()->findText(code) < 0, deleted);
}

// Every menu and every item has a key of its own, so each action is reached by Alt and letters.
void KeyboardTest::menusByKeyboard()
{
    ShownWindow shown;
    QVERIFY(shown.open());
    QMenuBar *bar = shown.window->menuBar();
    QSet<QChar> menuKeys;
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        QVERIFY(menu);
        const QChar menuKey = mnemonic(title->text());
        QVERIFY2(!menuKey.isNull(), qPrintable(title->text()));
        QVERIFY2(!menuKeys.contains(menuKey), qPrintable(title->text()));
        menuKeys.insert(menuKey);
        QSet<QChar> itemKeys;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QChar itemKey = mnemonic(item->text());
            QVERIFY2(!itemKey.isNull(), qPrintable(item->text()));
            QVERIFY2(!itemKeys.contains(itemKey), qPrintable(item->text()));
            itemKeys.insert(itemKey);
            if (!item->isEnabled() || item->objectName() == "exitAct")
                continue;
            QSignalSpy triggered(item, &QAction::triggered);
            {
                WindowCloser closer(shown.window.get());
                QTRY_VERIFY(shown.focusInWindow());
                QTest::keyClick(shown.focus(), Qt::Key(menuKey.unicode()), Qt::AltModifier);
                QTRY_COMPARE(QApplication::activePopupWidget(), menu);
                QTest::keyClick(menu, Qt::Key(itemKey.unicode()));
                QTRY_COMPARE(triggered.count(), 1);
                QTRY_VERIFY(!QApplication::activeModalWidget() && !QApplication::activePopupWidget());
            }
            shown.window->activateWindow();
            QVERIFY2(QTest::qWaitForWindowActive(shown.window.get()), qPrintable(item->text()));
        }
    }
    // 退出 last, the same way.
    QAction *exit = shown.window->findChild<QAction *>("exitAct");
    QTRY_VERIFY(shown.focusInWindow());
    QTest::keyClick(shown.focus(), Qt::Key(mnemonic(bar->actions().first()->text()).unicode()), Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key(mnemonic(exit->text()).unicode()));
    QTRY_VERIFY(!shown.window->isVisible());
}

void KeyboardTest::f10OpensTheMenuBar()
{
    ShownWindow shown;
    QVERIFY(shown.open());
    QMenuBar *bar = shown.window->menuBar();
    // On a real display the open menus are kept as pictures for a look.
    std::optional<Screenshots> shots;
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        shots.emplace(QStringLiteral(SCREENS_DIR));
    QTest::keyClick(shown.focus(), Qt::Key_F10);
    QTRY_COMPARE(QApplication::activePopupWidget(), bar->actions().first()->menu());
    if (shots)
        shots->take(QStringLiteral("f10-file-menu"));
    // Right goes on to the next menus, Escape leaves the bar.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), bar->actions().at(1)->menu());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget(), bar->actions().at(2)->menu());
    if (shots)
        shots->take(QStringLiteral("records-menu"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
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
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(3)));
    }
    std::unique_ptr<QDialog> window;
    if (dialog == "download")
        window = std::make_unique<Download>(TestStore::store());
    else if (dialog == "registration")
        window = std::make_unique<RegistPump>(TestStore::store());
    else if (dialog == "patients")
        window = std::make_unique<PatientListDialog>(TestStore::store());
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
        [](QDialog *dialog) {
            QVERIFY(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, 5000));
            QWidget *search = QApplication::focusWidget();
            typeText(search, "王芳");
            QTest::keyClick(search, Qt::Key_Return);
            // Never left open: a dialog nobody closes would hold the test until its time runs out.
            if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000))
                dialog->reject();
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
