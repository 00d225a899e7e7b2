#include "about.h"
#include "chinesefonts.h"
#include "download.h"
#include "downloadhistorydialog.h"
#include "downloadform.h"
#include "mainwindow.h"
#include "modalsteps.h"
#include "namedchild.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "recyclebindialog.h"
#include "qtchinesetexts.h"
#include "registpump.h"
#include "screenshots.h"
#include "simulatorprocess.h"
#include "teststore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QScreen>
#include <QProcess>
#include <QStatusBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

namespace {

constexpr int records = 12;
// The order matters: downloadAChangedPump takes the first four entries (records and seed) with
// mid(0, 4) and the remaining ones with mid(4).
const QStringList simulatorOptions{"--records", QString::number(records), "--seed", "4", "--wait", "60", "--linger", "60"};
const QString user = QStringLiteral("张三");
const QStringList recordViews{"tableView_beforeDinnerInfusion", "tableView_dayTotled", "tableView_gased", "tableView_alarm"};

// Clicks into a field, selects what it holds and types over it. Chinese comes through the input
// method, as it does for a person.
void typeInto(QLineEdit *field, const QString &text)
{
    // The click gives the field focus, and Ctrl+A makes the first character replace the old
    // content. An empty text therefore clears nothing: it leaves the old content selected.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(field, ch.toLatin1());
        } else {
            // Commits one UTF-16 unit at a time, which suits characters that fit in a single
            // QChar, such as those of 张三.
            QInputMethodEvent commit;
            commit.setCommitString(ch);
            QApplication::sendEvent(field, &commit);
        }
    }
}

// What a message box showed, copied while it was open because the box is gone when the test
// compares. defaultButton stays empty if the box has no default.
struct Box {
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
};

} // namespace

class WholeAppTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void portThatIsNotThere();
    void downloadAPump();
    void cablePulledPartWay();
    void registerItsUser();
    void downloadAgainKeepingRecords();
    void downloadUnderAnotherName();
    void downloadAChangedPump();
    void historyExportAndReplay();
    void deleteThePump();
    void restoreFromTheBin();
    void showTheVersion();
    void exitFromTheMenu();
    void cleanupTestCase();

private:
    // Returns only after a modal dialog opened by the item has closed, so handlers for that dialog
    // must be armed before the call. step names the picture of the open menu.
    void clickMenuItem(const char *actionName, const QString &step);
    // Downloads the simulator's pump through 记录下载 > 下载, answering the boxes that follow.
    void download(const QString &step, const QList<QMessageBox::StandardButton> &answers, QList<Box> *boxes,
                  const QStringList &options = simulatorOptions, const QString &typedName = user);
    // Opens the download dialog, runs steps on it, then closes it with 关闭.
    void inDownloadDialog(const QString &step, const std::function<void(Download *, DownloadForm &)> &steps);
    // Arms answers for boxes that come one after another, each pictured before it is answered.
    void answerBoxes(const QString &step, const QList<QMessageBox::StandardButton> &answers, QList<Box> *boxes);
    // recordsShown is the row count expected in each of the four record views, not their sum.
    void verifyShown(int recordsShown);
    QComboBox *selector() const;

    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<Screenshots> m_shots;
    // Declared after the store so that it is destroyed before it, even when cleanupTestCase has
    // not reset the two.
    std::unique_ptr<MainWindow> m_window;
    // Every table's rows just before the pump was deleted.
    QMap<QString, QList<QStringList>> m_rowsBeforeDelete;
    // The count and the seed must match simulatorOptions; otherwise the code expected here is not
    // that of the pump the simulator plays.
    const SimPump m_pump = PumpEncoder::samplePump(records, 4);
    // Initialised from m_pump, so it has to stay declared below it.
    const QString m_code = QString::fromLatin1(m_pump.bodyCode);
};

void WholeAppTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_store = std::make_unique<TestStore>();
    m_shots = std::make_unique<Screenshots>(QStringLiteral(SCREENS_DIR));
    m_window = std::make_unique<MainWindow>(TestStore::store());
    m_window->showMaximized();
    // Xvfb runs no window manager to carry out the maximizing: do what one would.
    m_window->setGeometry(m_window->screen()->availableGeometry());
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("胰岛素泵数据下载软件 V2.01"));
    QCOMPARE(selector()->count(), 0);
    m_shots->take(QStringLiteral("empty-window"));
}

void WholeAppTest::cleanupTestCase()
{
    // The window's connections must be gone before the store forgets them.
    m_window.reset();
    m_store.reset();
}

// Looks the box up by type alone, so adding another combo box to the toolbar could make this
// return the wrong one.
QComboBox *WholeAppTest::selector() const
{
    return namedChild<QToolBar>(m_window.get(), "toolBar")->findChild<QComboBox *>();
}

void WholeAppTest::clickMenuItem(const char *actionName, const QString &step)
{
    auto *action = namedChild<QAction>(m_window.get(), actionName);
    QMenuBar *bar = m_window->menuBar();
    QMenu *menu = nullptr;
    // Searches only the menus directly on the bar. An action inside a submenu is not found and
    // fails the check below.
    for (QAction *title : bar->actions())
        if (title->menu() && title->menu()->actions().contains(action))
            menu = title->menu();
    // A failed check leaves only this function and the caller carries on, which is why callers
    // test for themselves that their dialog handler ran.
    QVERIFY(menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    m_shots->take(step);
    // A dialog the item opens runs inside this click.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// Handles a chain of boxes by recursion, one answer per box. With {No, Ok} the first box arms a
// handler for {Ok} and is answered No; the second arms nothing more and is answered Ok. boxes must
// outlive the handlers, which keep only the pointer.
void WholeAppTest::answerBoxes(const QString &step, const QList<QMessageBox::StandardButton> &answers, QList<Box> *boxes)
{
    if (answers.isEmpty())
        return;
    // Captures by value because the handler runs after this call has returned, when the caller's
    // temporary step and answers may be gone.
    ModalSteps::whenShown<QMessageBox>([=](QMessageBox *box) {
        QStringList buttons;
        for (QAbstractButton *button : box->buttons())
            buttons << button->text();
        boxes->append({box->windowTitle(), box->text(), buttons,
                       box->defaultButton() ? box->defaultButton()->text() : QString()});
        // The box has already been appended, so the pictures are numbered from 1: "again-box1",
        // then "again-box2".
        m_shots->take(QStringLiteral("%1-box%2").arg(step).arg(boxes->size()));
        // Must come before the click: the next box can open inside that click, and an unarmed one
        // would block the test.
        answerBoxes(step, answers.mid(1), boxes);
        // The box must have the standard button named by the answer; button() returns null for one
        // it lacks.
        QTest::mouseClick(box->button(answers.first()), Qt::LeftButton);
    }, 60000);
}

// Runs one complete download against its own simulator. The handler fills in the form and starts
// the transfer, the menu click blocks until the dialog is gone, and the captured values are
// checked afterwards. The caller gets the message boxes through boxes and must supply an answer
// for each one expected.
void WholeAppTest::download(const QString &step, const QList<QMessageBox::StandardButton> &answers, QList<Box> *boxes,
                            const QStringList &options, const QString &typedName)
{
    SimulatorProcess simulator;
    const QString line = simulator.start(options);
    // start() returns an empty string on failure, which also fails this check.
    QVERIFY2(line.startsWith(QStringLiteral("/dev/pts/")), qPrintable(line));

    QString typedPort;
    QString receivingText;
    const auto dialogShown = ModalSteps::whenShown<Download>([&](Download *dialog) {
        DownloadForm form(*dialog);
        m_shots->take(step + QStringLiteral("-dialog"));
        typeInto(form.port->lineEdit(), line);
        typeInto(form.userName, typedName);
        // Read back from the form so that lost or altered keystrokes show up as a wrong port and
        // not as a puzzling transfer error.
        typedPort = form.port->currentText();
        m_shots->take(step + QStringLiteral("-typed"));
        // Armed before the download button is clicked, since the boxes may appear as soon as the
        // transfer ends.
        answerBoxes(step, answers, boxes);
        QTest::mouseClick(form.download, Qt::LeftButton);
        // Also stops waiting when the dialog disappears, so that a failed or very quick transfer
        // does not cost the full 20 seconds. The second visibility test keeps the status from
        // being read off a closed dialog; receivingText then stays empty and is reported below.
        if (QTest::qWaitFor([&] { return form.progress->value() >= 1 || !dialog->isVisible(); }, 20000) && dialog->isVisible()) {
            receivingText = form.status->text();
            m_shots->take(step + QStringLiteral("-receiving"));
        }
    });
    clickMenuItem("downloadAct", step + QStringLiteral("-menu"));
    QVERIFY(dialogShown->ran);
    QCOMPARE(typedPort, line);
    QVERIFY2(!receivingText.isEmpty(), "the dialog showed no progress");
    // Checked after the dialog has closed: the simulator ends only when its line is released, so
    // this shows that the port was not left open.
    QVERIFY2(simulator.endedWell(20000), "the simulator did not end once the dialog let go of the line");
}

// steps runs while the dialog is open and must leave it open, because the picture and the click on
// the close button come afterwards.
void WholeAppTest::inDownloadDialog(const QString &step, const std::function<void(Download *, DownloadForm &)> &steps)
{
    const auto dialogShown = ModalSteps::whenShown<Download>([&](Download *dialog) {
        DownloadForm form(*dialog);
        steps(dialog, form);
        m_shots->take(step);
        QTest::mouseClick(form.close, Qt::LeftButton);
    });
    clickMenuItem("downloadAct", step + QStringLiteral("-menu"));
    QVERIFY(dialogShown->ran);
}

void WholeAppTest::portThatIsNotThere()
{
    QString status;
    // The status is read straight after the click with no wait, so the test also requires a failed
    // opening to be reported before the click returns.
    inDownloadDialog(QStringLiteral("no-such-port"), [&](Download *, DownloadForm &form) {
        typeInto(form.port->lineEdit(), QStringLiteral("/dev/ttyNoSuchPort"));
        QTest::mouseClick(form.download, Qt::LeftButton);
        status = form.status->text();
    });
    QCOMPARE(status, QStringLiteral("串口/dev/ttyNoSuchPort打开失败：找不到该串口，请检查串口选择和连线"));
}

// Three kinds, then the line goes: nothing is saved, and the dialog says so.
void WholeAppTest::cablePulledPartWay()
{
    SimulatorProcess simulator;
    const QString line = simulator.start({"--records", "3", "--seed", "9", "--order", "identity,parameters,bolus",
                                          "--wait", "60", "--linger", "1"});
    QVERIFY2(line.startsWith(QStringLiteral("/dev/pts/")), qPrintable(line));
    QString status;
    // Starts at a value other than the expected 0, so the comparison cannot pass if the steps
    // never ran.
    int progress = -1;
    inDownloadDialog(QStringLiteral("cable-pulled"), [&](Download *, DownloadForm &form) {
        typeInto(form.port->lineEdit(), line);
        QTest::mouseClick(form.download, Qt::LeftButton);
        // Left waiting, the status shows why; the comparison below tells.
        (void)QTest::qWaitFor([&] { return form.download->isEnabled(); }, 20000);
        // The download button being enabled again marks the end of the attempt; both values are
        // taken before the helper closes the dialog.
        status = form.status->text();
        progress = form.progress->value();
    });
    QCOMPARE(status, QStringLiteral("串口%1通信中断，数据未保存，请检查连线后重新下载").arg(line));
    QCOMPARE(progress, 0);
    // The one entry is the pump from downloadAPump; the broken transfer must not have added
    // another.
    QCOMPARE(selector()->count(), 1);
}

// The selected pump's parameters, records and basal chart as the window shows them.
void WholeAppTest::verifyShown(int recordsShown)
{
    QCOMPARE(selector()->count(), 1);
    QCOMPARE(selector()->currentText(), m_code);
    // The simulator sends its own clock, read when it started: a minute may have turned since the test read its own.
    const QString shownTime = namedChild<QLineEdit>(m_window.get(), "editBcdTime")->text();
    // The field has no seconds, so up to 59 are lost on top of the time the download took. A clock
    // sent at 10:00:59 shows 10:00, and a check at 10:01:30 measures 90 seconds, within the 180
    // allowed.
    const QDateTime shown = QDateTime::fromString(shownTime, QStringLiteral("yyyy-MM-dd hh:mm"));
    QVERIFY2(shown.isValid() && qAbs(shown.secsTo(QDateTime::currentDateTime())) <= 180, qPrintable(shownTime));
    const QList<QStringList> parameters = m_store->rows(PumpTables::parameters);
    QCOMPARE(parameters.size(), 1);
    // Pairs each field with its column in the stored parameter row and the unit shown with it. In
    // "%1%" only %1 is replaced, so a stored 80 must appear as 80%. The object names must match
    // the window's, unusual spellings included.
    const struct {
        const char *field;
        int column;
        QString shown;
    } fields[] = {{"editBoxVolume", 2, "%1 U"},      {"editInfuseMode", 3, "%1"}, {"edittBaseRate", 4, "%1%"},
                  {"edittBaseTime", 5, "%1分钟"},  {"editdayTotled", 6, "%1 U"},  {"editmaxBolus", 10, "%1 U"},
                  {"editTargetBlood", 16, "%1 mmol/L"}};
    for (const auto &f : fields)
        QCOMPARE(namedChild<QLineEdit>(m_window.get(), f.field)->text(), f.shown.arg(parameters.first().at(f.column)));
    for (const QString &name : recordViews)
        QCOMPARE(namedChild<QTableView>(m_window.get(), qPrintable(name))->model()->rowCount(), recordsShown);
    int bars = 0;
    // The cast gives null for anything but a rectangle, so labels and lines in the scene are not
    // counted as bars.
    for (QGraphicsItem *item : namedChild<QGraphicsView>(m_window.get(), "graphicsView_24base")->scene()->items())
        bars += qgraphicsitem_cast<QGraphicsRectItem *>(item) ? 1 : 0;
    QCOMPARE(bars, 24);
}

void WholeAppTest::downloadAPump()
{
    QList<Box> boxes;
    // A single answer is enough because the store holds no pump yet, so there is nothing to ask
    // about overwriting.
    download(QStringLiteral("download"), {QMessageBox::Ok}, &boxes);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("下载提示"));
    QVERIFY(boxes.at(0).text.startsWith(QStringLiteral("下载成功\n")));
    verifyShown(records);
    for (const PumpTables::Table &table : PumpTables::all()) {
        // A table with the record number column holds one row per record, here 12; the others hold
        // one row for the pump.
        const bool isRecords = table.columns.contains(PumpTables::recordNumberColumn);
        QCOMPARE(m_store->count(table.name, QStringLiteral("机身码='%1'").arg(m_code)), isRecords ? records : 1);
    }
    // Column 6 of the registration is the user's name, so the download itself registers the name
    // typed in the dialog.
    QCOMPARE(m_store->rows(PumpTables::registration).first().at(6), user);
    m_shots->take(QStringLiteral("download-shown"));
}

// Saves twice in one dialog: first with an age out of range, which must be refused, then with a
// valid one. The refusal and the success go into separate lists so that each can be counted alone.
void WholeAppTest::registerItsUser()
{
    QStringList shownBefore;
    QList<Box> boxes;
    QList<Box> refusals;
    const auto dialogShown = ModalSteps::whenShown<RegistPump>([&](RegistPump *dialog) {
        shownBefore << namedChild<QLineEdit>(dialog, "editPumpID")->text() << namedChild<QLineEdit>(dialog, "eiditUsername")->text();
        m_shots->take(QStringLiteral("register-dialog"));
        auto *sex = namedChild<QComboBox>(dialog, "cbSex");
        QTest::mouseClick(sex, Qt::LeftButton);
        QAbstractItemView *list = sex->view();
        // If the list never appears the choice is skipped, and the missing 女 in the stored row
        // then fails the test.
        if (QTest::qWaitForWindowExposed(list->window())) {
            m_shots->take(QStringLiteral("register-sex-list"));
            // The list ignores a release that comes as fast as a double click after it opened.
            const QPoint female = list->visualRect(list->model()->index(1, 0)).center();
            QTest::mouseMove(list->viewport(), female);
            QTest::qWait(QApplication::doubleClickInterval());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, female);
        }
        // Deliberately above the upper limit of 150 so that the first save is refused.
        typeInto(namedChild<QLineEdit>(dialog, "editAge"), QStringLiteral("200"));
        typeInto(namedChild<QLineEdit>(dialog, "editHeight"), QStringLiteral("168"));
        typeInto(namedChild<QLineEdit>(dialog, "editWeight"), QStringLiteral("60.5"));
        answerBoxes(QStringLiteral("register-refused"), {QMessageBox::Ok}, &refusals);
        QTest::mouseClick(namedChild<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
        // Only the age is typed again; the stored row below therefore also shows that height and
        // weight survived the refusal.
        typeInto(namedChild<QLineEdit>(dialog, "editAge"), QStringLiteral("45"));
        m_shots->take(QStringLiteral("register-typed"));
        answerBoxes(QStringLiteral("register"), {QMessageBox::Ok}, &boxes);
        QTest::mouseClick(namedChild<QPushButton>(dialog, "btnSave"), Qt::LeftButton);
        QTest::mouseClick(namedChild<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    });
    clickMenuItem("registPumpAact", QStringLiteral("register-menu"));
    QVERIFY(dialogShown->ran);
    QCOMPARE(shownBefore, (QStringList{m_code, user}));
    QCOMPARE(refusals.size(), 1);
    QCOMPARE(refusals.at(0).text, QStringLiteral("年龄应为 0 到 150 之间的整数"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("仪器登记"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("更新成功"));
    const QList<QStringList> rows = m_store->rows(PumpTables::registration);
    QCOMPARE(rows.size(), 1);
    // The columns run code, sex, height, age, weight, which is not the order in which the fields
    // were typed.
    QCOMPARE(rows.first().mid(0, 5), (QStringList{m_code, "女", "168", "45", "60.5"}));
    QCOMPARE(rows.first().at(6), user);
}

void WholeAppTest::downloadAgainKeepingRecords()
{
    QList<Box> boxes;
    // No keeps the stored data and Ok closes the success message. The name matches the registered
    // one, so no third box is expected.
    download(QStringLiteral("again"), {QMessageBox::No, QMessageBox::Ok}, &boxes);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).title, QStringLiteral("数据保存"));
    QCOMPARE(boxes.at(0).text.section(QLatin1Char('\n'), 0, 0), QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？").arg(m_code));
    // Qt's own buttons speak Chinese too.
    QCOMPARE(boxes.at(0).buttons.size(), 2);
    // Searches the joined texts because a button may carry more than the character itself, such as
    // a shortcut letter, and their order does not matter.
    QVERIFY2(boxes.at(0).buttons.join('|').contains(QStringLiteral("是")) && boxes.at(0).buttons.join('|').contains(QStringLiteral("否")),
             qPrintable(boxes.at(0).buttons.join('|')));
    QVERIFY(boxes.at(1).text.startsWith(QStringLiteral("下载成功\n")));
    // The pump sent the same records again: kept once. The registration stays.
    verifyShown(records);
    for (const PumpTables::Table &table : PumpTables::all()) {
        const bool isRecords = table.columns.contains(PumpTables::recordNumberColumn);
        // Counts the whole table without filtering on the code, so a row stored under another code
        // would fail as well.
        QCOMPARE(m_store->count(table.name), isRecords ? records : 1);
    }
    QCOMPARE(m_store->rows(PumpTables::registration).first().mid(1, 4), (QStringList{"女", "168", "45", "60.5"}));
    m_shots->take(QStringLiteral("again-shown"));
}

// Another name typed for a pump registered to 张三: Enter in each box keeps the records and the name.
void WholeAppTest::downloadUnderAnotherName()
{
    const QString other = QStringLiteral("李四");
    QList<Box> boxes;
    download(QStringLiteral("renamed"), {QMessageBox::No, QMessageBox::No, QMessageBox::Ok}, &boxes, simulatorOptions, other);
    QCOMPARE(boxes.size(), 3);
    // Whose pump it is comes first.
    QCOMPARE(boxes.at(0).title, QStringLiteral("使用者姓名"));
    QVERIFY2(boxes.at(0).text.contains(user) && boxes.at(0).text.contains(other), qPrintable(boxes.at(0).text));
    QVERIFY2(boxes.at(0).defaultButton.contains(QStringLiteral("否")), qPrintable(boxes.at(0).defaultButton));
    QCOMPARE(boxes.at(1).title, QStringLiteral("数据保存"));
    QVERIFY(boxes.at(2).text.startsWith(QStringLiteral("下载成功\n")));
    QCOMPARE(m_store->rows(PumpTables::registration).first().at(6), user);
    verifyShown(records);
}

// The pump's settings are changed on the pump itself (its file for the simulator) and it is downloaded
// again: the panel marks what changed, and the comparison lists it.
void WholeAppTest::downloadAChangedPump()
{
    QProcess print;
    // The first four options are the record count and the seed, which print the same pump as the
    // earlier downloads played.
    print.start(QStringLiteral(PUMPSIM_PATH), QStringList{"--print-sample"} + simulatorOptions.mid(0, 4));
    QVERIFY(print.waitForFinished(10000) && print.exitCode() == 0);
    QJsonObject pump = QJsonDocument::fromJson(print.readAllStandardOutput()).object();
    const int oldBolusLimit = pump.value("maxBolus").toInt();
    QJsonArray rates = pump.value("basalRates").toArray();
    const int oldPeriod4 = rates.at(3).toInt();
    pump.insert("maxBolus", oldBolusLimit + 5);
    // Index 3 is the fourth period. The remainder keeps the rate within one byte, so 250 becomes
    // 4, and adding 10 always gives a value different from the old one.
    rates.replace(3, (oldPeriod4 + 10) % 256);
    pump.insert("basalRates", rates);
    QFile file(m_store->path(QStringLiteral("changed-pump.json")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(pump).toJson()) > 0);
    // Closed before the simulator starts, so that all buffered bytes are in the file when it is
    // read.
    file.close();

    QList<Box> boxes;
    // Yes overwrites the stored data this time. The pump file replaces the record and seed
    // options, and mid(4) keeps the wait and linger ones.
    download(QStringLiteral("changed"), {QMessageBox::Yes, QMessageBox::Ok}, &boxes,
             QStringList{"--pump", file.fileName(), "--clock-now"} + simulatorOptions.mid(4));
    QCOMPARE(boxes.size(), 2);
    QVERIFY(boxes.at(1).text.startsWith(QStringLiteral("下载成功\n")));
    auto *bolusLimit = namedChild<QLineEdit>(m_window.get(), "editmaxBolus");
    QVERIFY2(bolusLimit->toolTip().startsWith(QStringLiteral("上次：")), qPrintable(bolusLimit->toolTip()));
    m_shots->take(QStringLiteral("changed-shown"));

    QList<Box> compared;
    // This box comes from the menu item itself, so the answer is armed before the menu is clicked.
    answerBoxes(QStringLiteral("compare"), {QMessageBox::Ok}, &compared);
    clickMenuItem("compareDownloadsAct", QStringLiteral("compare-menu"));
    QCOMPARE(compared.size(), 1);
    QCOMPARE(compared.at(0).title, QStringLiteral("与上次下载比较"));
    // One arrow for each changed value: the bolus limit and the fourth basal rate. More would mean
    // that something unchanged was listed.
    QCOMPARE(compared.at(0).text.count(QStringLiteral("→")), 2);
}

// The history of the pump's downloads; the newest one's bytes exported and replayed into a fresh
// database give the same rows as the live download.
void WholeAppTest::historyExportAndReplay()
{
    const QString capture = m_store->path(QStringLiteral("field-capture.bin"));
    // Four are expected after the earlier tests; the interrupted download saved nothing and has no
    // entry.
    int rows = 0;
    bool exported = false;
    const auto shown = ModalSteps::whenShown<DownloadHistoryDialog>([&](DownloadHistoryDialog *dialog) {
        auto *table = dialog->findChild<QTableWidget *>();
        rows = table->rowCount();
        // Row 0 is the newest download. Its capture can be compared with the present rows because
        // that download overwrote the earlier data.
        table->selectRow(0);
        m_shots->take(QStringLiteral("history"));
        // Armed inside the outer handler and before the export button is clicked, as the file
        // dialog runs within that click. The name field is found by its object name in Qt's own
        // file dialog, so a native one would not do.
        const auto chosen = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *files) {
            auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(capture);
            QTest::keyClick(name, Qt::Key_Return);
        });
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("导出原始数据..."))
                button->click();
        // Shows only that the file dialog was handled; whether a usable file was written comes out
        // in the replay below.
        exported = chosen->ran;
        dialog->accept();
    });
    clickMenuItem("downloadHistoryAct", QStringLiteral("history-menu"));
    QVERIFY(shown->ran);
    QVERIFY(exported);
    // The first download, the one that kept the records, the one under another name and the changed pump's.
    QCOMPARE(rows, 4);

    const QString fresh = m_store->path(QStringLiteral("fresh.mdb"));
    QProcess replay;
    replay.start(QStringLiteral(PUMPDOWNLOAD_PATH),
                 {"--replay", capture, "--user", user, "--database", QStringLiteral("sqlite:") + fresh});
    QVERIFY(replay.waitForFinished(30000));
    QVERIFY2(replay.exitCode() == 0, replay.readAllStandardError().constData());
    for (const PumpTables::Table &table : PumpTables::all()) {
        // Copies, because the registration rows are cut down to their first and last cells before
        // comparing. The other tables must match in every cell and in row order.
        QList<QStringList> live = m_store->rows(table.name);
        QList<QStringList> replayed = TestStore::rowsOfFile(fresh, table.name);
        if (table.name == PumpTables::registration) {
            // The person's data was registered here, and the download time differs by nature.
            for (QList<QStringList> *rowsOfTable : {&live, &replayed})
                for (QStringList &row : *rowsOfTable)
                    row = QStringList{row.first(), row.last()};
        }
        QCOMPARE(replayed, live);
    }
}

void WholeAppTest::deleteThePump()
{
    // Taken before anything is deleted; restoreFromTheBin compares the restored tables with these
    // rows.
    for (const PumpTables::Table &table : PumpTables::all())
        m_rowsBeforeDelete.insert(table.name, m_store->rows(table.name));
    QList<Box> boxes;
    answerBoxes(QStringLiteral("delete"), {QMessageBox::Yes}, &boxes);
    clickMenuItem("deldataAct", QStringLiteral("delete-menu"));
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("数据删除"));
    QVERIFY2(boxes.at(0).text.contains(m_code), qPrintable(boxes.at(0).text));
    // Yes is clicked here, but the default has to be No so that a stray Enter deletes nothing.
    QVERIFY2(boxes.at(0).defaultButton.contains(QStringLiteral("否")), qPrintable(boxes.at(0).defaultButton));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("已删除机身码 %1 的全部记录").arg(m_code));
    // The tables must be completely empty, since this pump was the only one stored.
    for (const PumpTables::Table &table : PumpTables::all())
        QCOMPARE(m_store->count(table.name), 0);
    QCOMPARE(selector()->count(), 0);
    QVERIFY(namedChild<QLineEdit>(m_window.get(), "editBoxVolume")->text().isEmpty());
    for (const QString &name : recordViews)
        QCOMPARE(namedChild<QTableView>(m_window.get(), qPrintable(name))->model()->rowCount(), 0);
    m_shots->take(QStringLiteral("delete-done"));
}

// The deleted pump waits in the recycle bin; 恢复 gives back every row and the panel shows it again.
void WholeAppTest::restoreFromTheBin()
{
    QString shownCode; // the newest entry's cells
    QString statusAfter;
    const auto dialogShown = ModalSteps::whenShown<RecycleBinDialog>([&](RecycleBinDialog *dialog) {
        auto *table = dialog->findChild<QTableView *>();
        // Joins all cells of the first row, so the check for the code does not depend on which
        // column shows it.
        for (int column = 0; column < table->model()->columnCount(); ++column)
            shownCode += table->model()->index(0, column).data().toString() + QLatin1Char('|');
        m_shots->take(QStringLiteral("bin-dialog"));
        QTest::mouseClick(namedChild<QPushButton>(dialog, "restoreButton"), Qt::LeftButton);
        // Read directly after the click, so the restore has to finish within it.
        statusAfter = namedChild<QLabel>(dialog, "status")->text();
        m_shots->take(QStringLiteral("bin-restored"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close), Qt::LeftButton);
    });
    clickMenuItem("recycleBinAct", QStringLiteral("bin-menu"));
    QVERIFY(dialogShown->ran);
    QVERIFY2(shownCode.contains(m_code), qPrintable(shownCode));
    QCOMPARE(statusAfter, QStringLiteral("已恢复机身码 %1 的记录").arg(m_code));
    // Compares contents and not just counts, so a restore that changed a cell or the row order
    // would fail.
    for (const PumpTables::Table &table : PumpTables::all())
        QCOMPARE(m_store->rows(table.name), m_rowsBeforeDelete.value(table.name));
    QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("已恢复机身码 %1 的记录").arg(m_code));
    verifyShown(records);
    m_shots->take(QStringLiteral("bin-shown"));
}

void WholeAppTest::showTheVersion()
{
    QStringList texts;
    const auto dialogShown = ModalSteps::whenShown<About>([&](About *dialog) {
        // Gathers every label in the dialog, so the version is found wherever it stands.
        for (QLabel *label : dialog->findChildren<QLabel *>())
            texts << label->text();
        m_shots->take(QStringLiteral("about-dialog"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    clickMenuItem("aboutAct", QStringLiteral("about-menu"));
    QVERIFY(dialogShown->ran);
    QVERIFY2(texts.contains(QStringLiteral("V2.01")), qPrintable(texts.join('|')));
    // Escape must really have closed the dialog; one left open would block the exit test that
    // follows.
    QVERIFY(!QApplication::activeModalWidget());
}

void WholeAppTest::exitFromTheMenu()
{
    clickMenuItem("exitAct", QStringLiteral("exit-menu"));
    // Retries for a while because the window may close only after the click has returned. It is
    // merely hidden here; cleanupTestCase destroys it.
    QTRY_VERIFY(!m_window->isVisible());
}

int main(int argc, char *argv[])
{
    // As the program starts.
    QApplication app(argc, argv);
    // Fonts and Qt's translations are set before the test creates any window, because the tests
    // expect Chinese on Qt's own buttons too, such as 是 and 否.
    useSimplifiedChineseFonts();
    useChineseQtTexts(app);
    WholeAppTest test;
    // qExec returns the number of failed tests, so the process exits with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_wholeapp.moc"
