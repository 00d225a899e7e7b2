#include "about.h"
#include "elidedlabel.h"
#include "mainwindow.h"
#include "messageboxanswer.h"
#include "pumpdatabase.h"
#include "refreshlog.h"
#include "showntext.h"
#include "teststore.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QStatusBar>
#include <QtTest>

namespace {

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A separator becomes "|" and a submenu gives its menu's title, so one list comparison covers
// texts, grouping and order.
QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *action : actions)
        texts << (action->isSeparator() ? "|" : action->menu() ? action->menu()->title() : action->text());
    return texts;
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void selectorFilledInRowOrder();
    void selectorListsPumpsWithoutParameters_data();
    void selectorListsPumpsWithoutParameters();
    void shownUserNamed();
    void hugeStoredTextsShownBounded();
    void startWithoutPumps_data();
    void startWithoutPumps();
    void changesBackOnceStoreUsable();
    void databaseNamedInStatusBar();
    void menusAndToolBar();
    void iconsAreSmallPictures();
    void windowKnownToTheDesktop();
    void aboutBox();
};

void MainWindowTest::initTestCase()
{
    RefreshLog::start();
}

void MainWindowTest::init()
{
    RefreshLog::clear();
}

void MainWindowTest::selectorFilledInRowOrder()
{
    TestStore store;
    TestStore::createSchema();
    for (const char *code : {"20000000002", "10000000001", "20000000002"})
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 仪器参数 (机身码) values('%1')").arg(code)));
    MessageBoxAnswer noWarning(QMessageBox::Ok, 300);
    MainWindow window(TestStore::store());
    auto *selector = window.findChild<QComboBox *>();
    QVERIFY(selector);
    QCOMPARE(items(selector), (QStringList{"20000000002", "10000000001", "20000000002"}));
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(RefreshLog::entries(), QStringList{RefreshLog::refreshOf("20000000002")});
    QCOMPARE(window.statusBar()->currentMessage(), QString());
    QTest::qWait(400);
    QVERIFY(!noWarning.seen());
    // Choosing another pump refreshes once more.
    selector->setCurrentIndex(1);
    QCOMPARE(RefreshLog::entries().size(), 2);
}

void MainWindowTest::selectorListsPumpsWithoutParameters_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("basal rates") << "仪器参数24时段基础率";
    QTest::newRow("registration") << "仪器登记";
    QTest::newRow("bolus records") << "餐前大剂量输注记录";
    QTest::newRow("alarm records") << "报警记录";
}

// A pump that lost its parameters row (a file edited by hand) is still stored: it is listed, after
// the pumps with one, each such pump once however many rows it has.
void MainWindowTest::selectorListsPumpsWithoutParameters()
{
    QFETCH(QString, table);
    TestStore store;
    TestStore::createSchema();
    QVERIFY(TestStore::run(store.path(), "insert into 仪器参数 (机身码) values('20000000002')"));
    for (const char *code : {"50000000005", "30000000003", "50000000005", "20000000002"})
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into \"%1\" (机身码) values('%2')").arg(table, code)));
    MessageBoxAnswer noWarning(QMessageBox::Ok, 300);
    MainWindow window(TestStore::store());
    auto *selector = window.findChild<QComboBox *>();
    QVERIFY(selector);
    QCOMPARE(items(selector), (QStringList{"20000000002", "30000000003", "50000000005"}));
}

void MainWindowTest::shownUserNamed()
{
    TestStore store;
    TestStore::createSchema();
    for (const char *code : {"31415933919", "10000000001"})
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 仪器参数 (机身码) values('%1')").arg(code)));
    // Two registration rows, the older stored first: the newer download names the user; a line break prints as a blank.
    QVERIFY(TestStore::run(store.path(), "insert into 仪器登记 (机身码, 下载时间, 使用者) values('31415933919', '2024-01-01 08:00', '旧名')"));
    QVERIFY(TestStore::run(store.path(), "insert into 仪器登记 (机身码, 下载时间, 使用者) values('31415933919', '2025-01-05 23:59', '张\n三')"));
    MainWindow window(TestStore::store());
    auto *selector = window.findChild<QComboBox *>();
    QCOMPARE(selector->currentText(), "31415933919");
    QCOMPARE(window.windowTitle(), "胰岛素泵数据下载软件 V2.01 — 张 三（31415933919）");
    QStringList labels;
    for (const QLabel *label : window.findChildren<QLabel *>())
        labels << label->text();
    QVERIFY2(labels.contains("使用者：张 三"), qPrintable(labels.join('|')));
    // A pump without a registration row: the code alone.
    selector->setCurrentIndex(1);
    QCOMPARE(window.windowTitle(), "胰岛素泵数据下载软件 V2.01 — 10000000001");
}

// A code and a name of a million characters, as a foreign file can hold: the selector, the user
// label, its tooltip and the title lay out a bounded part, and the window still paints.
void MainWindowTest::hugeStoredTextsShownBounded()
{
    TestStore store;
    TestStore::createSchema();
    const QString code = QString(1000000, QLatin1Char('7'));
    const QString name = QString(1000000, QChar(0x5F20));
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(db.exec("insert into 仪器参数 (机身码) values(?)", {code}));
    QVERIFY(db.exec("insert into 仪器登记 (机身码, 下载时间, 使用者) values(?, '2025-01-05 23:59', ?)", {code, name}));
    MainWindow window(TestStore::store());
    window.resize(1280, 800);
    auto *selector = window.findChild<QComboBox *>();
    QCOMPARE(selector->currentText(), code);
    QVERIFY2(window.windowTitle().size() < 3 * maxShownCharacters, qPrintable(QString::number(window.windowTitle().size())));
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        QVERIFY(label->text().size() <= maxShownCharacters + 4);
        QVERIFY(label->toolTip().size() <= maxShownCharacters);
    }
    QVERIFY(!window.grab().isNull());
    selector->showPopup();
    QVERIFY(!selector->view()->grab().isNull());
    selector->hidePopup();
}

void MainWindowTest::startWithoutPumps_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: no file at all
    QTest::addColumn<bool>("warned");
    QTest::newRow("no database yet") << QByteArray() << false;
    QTest::newRow("file of garbage") << QByteArray(4096, 'x') << true;
    // The length is given because the text contains zero bytes: 4 + 15 + 1 = 20. Without it the
    // array would end at the first zero and be empty, which this test takes as no file at all.
    QTest::newRow("Access file") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) << true;
}

void MainWindowTest::startWithoutPumps()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, warned);
    TestStore store;
    if (!file.isEmpty()) {
        QFile out(store.path());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    MessageBoxAnswer answer(QMessageBox::Ok, 2000);
    {
        MainWindow window(TestStore::store());
        window.show();
        QCOMPARE(window.findChild<QComboBox *>()->count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(answer.seen(), warned, 3000);
        QTest::qWait(warned ? 0 : 500);
        QCOMPARE(answer.seen(), warned);
        // Nothing could be saved: the changes are off, saying why, and another database can be chosen.
        const QString status = window.statusBar()->currentMessage();
        if (warned)
            QVERIFY2(status.startsWith("数据库无法使用，不能下载或修改记录。原因："), qPrintable(status));
        else
            QCOMPARE(status, QStringLiteral("尚无数据：连接泵后，选择 记录下载 → 下载"));
        for (const char *name : {"downloadAct", "deldataAct", "registPumpAact"}) {
            auto *action = window.findChild<QAction *>(name);
            // With no pump there is nothing to delete either way.
            QVERIFY2(action->isEnabled() == (!warned && qstrcmp(name, "deldataAct") != 0), name);
            QCOMPARE(action->toolTip(), warned ? status : action->iconText());
        }
        for (const char *name : {"databaseSettingsAct", "exitAct", "aboutAct", "patientListAct"})
            QVERIFY2(window.findChild<QAction *>(name)->isEnabled(), name);
    }
    QVERIFY(RefreshLog::entries().isEmpty());
    if (warned) {
        QCOMPARE(answer.title(), "数据库错误");
        QCOMPARE(answer.icon(), QMessageBox::Warning);
        QVERIFY2(answer.text().contains(store.path()), qPrintable(answer.text()));
        QFile in(store.path());
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), file);
    } else {
        QVERIFY(QFile::exists(store.path())); // a fresh database was made
    }
}

// A database file put right after the start (here: the broken one moved away) is used from F5 on.
void MainWindowTest::changesBackOnceStoreUsable()
{
    TestStore store;
    {
        QFile out(store.path());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(4096, 'x'));
    }
    MessageBoxAnswer warning(QMessageBox::Ok, 3000);
    MainWindow window(TestStore::store());
    window.show();
    QTRY_VERIFY(warning.seen());
    auto *download = window.findChild<QAction *>("downloadAct");
    QVERIFY(!download->isEnabled());
    QVERIFY(QFile::remove(store.path()));
    window.findChild<QAction *>("reloadPumpListAct")->trigger();
    QVERIFY(download->isEnabled());
    QCOMPARE(download->toolTip(), QStringLiteral("下载"));
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("尚无数据：连接泵后，选择 记录下载 → 下载"));
}

void MainWindowTest::databaseNamedInStatusBar()
{
#ifdef Q_OS_WIN
    QSKIP("whether the name fits depends on text widths, and Qt's offscreen platform finds no fonts on Windows");
#endif
    TestStore store;
    MainWindow window(TestStore::store());
    window.resize(1024, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *label = window.statusBar()->findChild<ElidedLabel *>("databaseInUse");
    QVERIFY(label);
    const QString named = TestStore::onServer() ? label->fullText() : "数据库：" + QDir::toNativeSeparators(store.path());
    QCOMPARE(label->fullText(), named);
    QCOMPARE(label->toolTip(), named);
    QTRY_COMPARE(label->text(), named);
    // On the right, and it stays while messages come and go.
    QVERIFY(label->geometry().right() > window.statusBar()->width() * 3 / 4);
    window.statusBar()->showMessage("已删除机身码 10000000001 的全部记录");
    QVERIFY(label->isVisible());

    // A long one is shortened in the middle, never widening the window, and whole in its tooltip.
    const int narrowest = window.minimumSizeHint().width();
    const QString longName = "数据库：/" + QString("诊所数据/").repeated(40) + "db.mdb";
    label->setFullText(longName);
    QCOMPARE(window.minimumSizeHint().width(), narrowest);
    window.resize(narrowest, 480);
    QTRY_COMPARE(window.width(), narrowest);
    QVERIFY(label->text() != longName);
    QVERIFY(label->text().startsWith("数据库：/"));
    QVERIFY(label->text().endsWith("db.mdb"));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width());
    QCOMPARE(label->toolTip(), longName);
}

void MainWindowTest::menusAndToolBar()
{
    TestStore store;
    MainWindow window(TestStore::store());
    QCOMPARE(window.windowTitle(), "胰岛素泵数据下载软件 V2.01");
    // Each with its key in the Chinese style, as the desktop's other programs write them.
    QCOMPARE(actionTexts(window.menuBar()->actions()),
             (QStringList{"文件(&F)", "记录下载(&D)", "记录查看(&V)", "帮助(&H)"}));
    const auto menu = [&](const char *name) { return actionTexts(window.findChild<QMenu *>(name)->actions()); };
    QCOMPARE(menu("menu"), (QStringList{"仪器登记(&R)", "数据库设置(&S)...", "导入旧版数据库(&I)...", "退出(&X)"}));
    QCOMPARE(menu("menu_2"), QStringList{"下载(&D)"});
    QCOMPARE(menu("menu_3"), (QStringList{"查看(&V)", "病人列表(&L)...", "|", "打印预览(&W)...", "打印(&P)...",
                                          "导出PDF(&E)...", "导出表格(&T)...", "导出FHIR R4(&F)...", "导出Nightscout(&N)...",
                                          "导出Tidepool(&I)...", "删除当前记录(&D)", "|",
                                          "下载历史(&H)...", "与上次下载比较(&C)...", "操作日志(&O)...", "回收站(&B)..."}));
    QCOMPARE(menu("menu_4"), (QStringList{"使用说明(&U)", "版本信息(&A)"}));
    QCOMPARE(window.menuBar()->font().pointSize(), 10);
    QCOMPARE(window.findChild<QMenu *>("menu")->font().pointSize(), 9);

    auto *toolBar = window.findChild<QToolBar *>("toolBar");
    QStringList tools;
    for (QAction *action : toolBar->actions()) {
        if (QWidget *widget = toolBar->widgetForAction(action); widget && !action->text().size()) {
            if (auto *label = qobject_cast<QLabel *>(widget))
                tools << label->text();
            else if (qobject_cast<QComboBox *>(widget))
                tools << "selector";
            else
                tools << "spacer";
        } else {
            tools << action->iconText();
            QCOMPARE(action->toolTip(), action->iconText()); // the bare name, not "下载(D)"
        }
    }
    // After the selector, the shown pump's user: no one while no pump is stored.
    QCOMPARE(tools, (QStringList{"spacer", "删除当前记录", "仪器登记", "下载", "查看", "机身码选择:", "selector", "",
                                    "病人列表", "打印预览"}));

    auto *view = window.findChild<QAction *>("dataexplortAct");
    QVERIFY(!view->isEnabled());
    for (const char *name : {"registPumpAact", "downloadAct", "dataexplortAct", "deldataAct", "aboutAct"}) {
        QVERIFY2(!window.findChild<QAction *>(name)->icon().isNull(), name);
    }
}

// A task bar matches the window to its menu entry by the window's class and shows its icon.
void MainWindowTest::windowKnownToTheDesktop()
{
#ifdef Q_OS_WIN
    QSKIP("the desktop entry and its window class are a Linux desktop's");
#endif
    TestStore store;
    MainWindow window(TestStore::store());
    const QIcon icon = window.windowIcon();
    QVERIFY(!icon.isNull());
    for (const int size : {16, 48, 256})
        QCOMPARE(icon.pixmap(QSize(size, size)).size(), QSize(size, size));
    QFile entry(QStringLiteral(DESKTOP_ENTRY));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(u'\n');
    // The class X11 gives the window is the program's file name (its application name as well).
    QVERIFY2(lines.contains(QStringLiteral("StartupWMClass=pumpdownload")), qPrintable(lines.join(u'\n')));
    QVERIFY(lines.contains(QStringLiteral("Icon=pumpdownload")));
}

void MainWindowTest::iconsAreSmallPictures()
{
    for (const char *name : {"regist", "download", "dataexporter", "DeleteItem", "about"}) {
        // A picture missing from the resources gives a null pixmap of width 0, which fails the
        // lower bound. The size must be square, from 24 to 35 pixels.
        const QPixmap icon(QStringLiteral(":/images/%1.png").arg(name));
        QVERIFY2(icon.width() >= 24 && icon.width() <= 35 && icon.height() == icon.width(), name);
    }
}

void MainWindowTest::aboutBox()
{
    About about;
    QCOMPARE(about.windowTitle(), "关于");
    // The size is compared exactly, so a change to the box's layout or fixed size has to be
    // repeated here.
    QCOMPARE(about.size(), QSize(304, 74));
    auto *line1 = about.findChild<QLabel *>("label");
    auto *line2 = about.findChild<QLabel *>("label_2");
    QCOMPARE(line1->text(), "Velunor胰岛素泵数据下载软件");
    QCOMPARE(line2->text(), "V2.01");
    for (QLabel *label : {line1, line2}) {
        QCOMPARE(label->font().pointSize(), 16);
        QVERIFY(label->font().bold());
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    }
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
