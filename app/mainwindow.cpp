#include "mainwindow.h"

#include "about.h"
#include "bodycodeselector.h"
#include "changesaction.h"
#include "chosenpump.h"
#include "connectwhiledrawing.h"
#include "databasechoice.h"
#include "databaseinuse.h"
#include "databasesettingsdialog.h"
#include "dataexplor.h"
#include "download.h"
#include "downloadhistorydialog.h"
#include "elidedlabel.h"
#include "legacyimportrun.h"
#include "insighttab.h"
#include "operationlogdialog.h"
#include "patienttitle.h"
#include "patientlistdialog.h"
#include "pumpdatabase.h"
#include "pumplistchange.h"
#include "pumplistwatch.h"
#include "recyclebindialog.h"
#include "registpump.h"
#include "reportactions.h"
#include "showntext.h"
#include "storebackend.h"
#include "storedbodycodes.h"
#include "storefile.h"
#include "ui_mainwindow.h"
#include "userguidewindow.h"
#include "pumpstore.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QStatusBar>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcRefresh, "pump.refresh", QtWarningMsg)

namespace {
constexpr int bodyCodeLength = 11;
constexpr int deletedMessageMs = 5000;
constexpr int userNameWidth = 200;
const QString connectingText = QStringLiteral("正在连接数据库服务器…");
const QString readingText = QStringLiteral("正在读取泵的记录…");
const QString noPumpHint = QStringLiteral("尚无数据：连接泵后，选择 记录下载 → 下载");
const QString sessionLostText = QStringLiteral("与数据库服务器的连接已中断，机身码列表暂停更新；按 F5 重新连接");
// The Access files whose question at start was answered, by absolute path.
const QString legacyAnsweredKey = QStringLiteral("legacyImport/answered");
const QString storeUnusableText = QStringLiteral("数据库无法使用，不能下载或修改记录。原因：%1");
} // namespace

MainWindow::MainWindow(std::shared_ptr<PumpStore> store, QWidget *parent, StoreLoad load)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_store(std::move(store)), database(m_store)
{
    ui->setupUi(this);
    ui->menuBar->setFont(QFont(QStringLiteral("宋体"), 10));
    // The desktop entry's icon, for this window and every dialog it opens.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/appicon/%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);

    explorer = new DataExplor(m_store);
    overview = new InsightTab(m_store);
    // The panel stays the first tab, as it was the whole window before the overview.
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("tabWidget_main"));
    tabs->addTab(explorer, QStringLiteral("数据"));
    tabs->addTab(overview, QStringLiteral("概览"));
    // Tab keeps going from the selector into the record tables; Ctrl+Tab switches tabs.
    tabs->tabBar()->setFocusPolicy(Qt::NoFocus);
    setCentralWidget(tabs);
    // A day clicked in the 日历 is read on the panel, in its own tables.
    connect(overview, &InsightTab::dayChosen, this, [this, tabs](const QDate &day) {
        explorer->showDay(day);
        tabs->setCurrentWidget(explorer);
    });

    fillToolBar();
    // After the tool bar's selector, so the report button comes after it.
    auto *reports = new ReportActions(m_store, this, ui->menu_3, ui->deldataAct, ui->toolBar, chosenPump);
    reports->setRangeSource([this] { return overview->chosenRange(); });
    addRecordViewItems();
    plainToolBarTexts();
    setUpKeyboard();

    database.open();
    showDatabaseInUse();
    // A file answers at once; a server's connect is many round trips away.
    storeLoadWaits = load == StoreLoad::AfterShown && database.backend().roundTrips();
    if (storeLoadWaits)
        statusBar()->showMessage(connectingText);
    else
        loadStore();
}

void MainWindow::loadStore()
{
    refreshEnabled = false;
    // Watching before the first read, so that no change falls between the two.
    setUpPumpListUpdates();
    fillPumpSelector();
    refreshEnabled = true;
    if (selPump->count() > 0) {
        selPump->setCurrentIndex(0);
        on_selPump_currentIndexChanged(0);
    }
    warnIfStoreUnusable();
    showHintWhenEmpty();
    offerLegacyImport();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!storeLoadWaits)
        return;
    storeLoadWaits = false;
    // Once the window has drawn itself with what it waits for.
    QTimer::singleShot(0, this, &MainWindow::loadStoreAfterShown);
}

void MainWindow::loadStoreAfterShown()
{
    repaint();
    emit storeLoading();
    connectWhileDrawing(database);
    // A failed connect is told below as at any start: the reads and the warning try again.
    // Drawn now and left for the next drawing, after the few reads that follow on this thread.
    statusBar()->showMessage(readingText);
    statusBar()->repaint();
    statusBar()->clearMessage();
    loadStore();
    emit storeLoaded();
}

void MainWindow::showHintWhenEmpty()
{
    if (!storeProblem.isEmpty())
        statusBar()->showMessage(storeProblem);
    else if (selPump->count() == 0)
        statusBar()->showMessage(noPumpHint);
    else if (statusBar()->currentMessage() == noPumpHint)
        statusBar()->clearMessage();
}

void MainWindow::showDatabaseInUse()
{
    auto *label = new ElidedLabel;
    label->setObjectName(QStringLiteral("databaseInUse"));
    label->setFullText(databaseInUseText(m_store->url(), QProcessEnvironment::systemEnvironment()));
    statusBar()->addPermanentWidget(label);
}

void MainWindow::setChangesAllowed(const QString &problem)
{
    storeProblem = problem;
    for (QAction *action : {ui->downloadAct, ui->deldataAct, ui->registPumpAact}) {
        action->setEnabled(problem.isEmpty());
        action->setToolTip(problem.isEmpty() ? action->iconText() : problem);
    }
    updateDeleteAction();
}

void MainWindow::updateDeleteAction()
{
    // Deleting needs a pump to delete, and a store that may be changed.
    ui->deldataAct->setEnabled(storeProblem.isEmpty() && selPump && !selPump->currentText().isEmpty());
}

MainWindow::~MainWindow()
{
    delete ui;
}

void MainWindow::fillToolBar()
{
    auto *spacer = new QWidget;
    spacer->setMinimumWidth(10);
    ui->toolBar->addWidget(spacer);
    ui->toolBar->addAction(ui->deldataAct);
    ui->toolBar->addAction(ui->registPumpAact);
    ui->toolBar->addAction(ui->downloadAct);
    ui->toolBar->addAction(ui->dataexplortAct);
    auto *label = new QLabel(QStringLiteral("机身码选择:"));
    label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->toolBar->addWidget(label);
    selPump = new BodyCodeSelector;
    selPump->setMinimumWidth(120);
    // Sized for one body code rather than by measuring every stored pump, which a clinic's
    // tens of thousands would make slow; the popup lays out only the rows it shows.
    selPump->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selPump->setMinimumContentsLength(bodyCodeLength);
    if (auto *popup = qobject_cast<QListView *>(selPump->view()))
        popup->setUniformItemSizes(true);
    ui->toolBar->addWidget(selPump);
    userNameLabel = new QLabel;
    userNameLabel->setMinimumWidth(userNameWidth);
    userNameLabel->setMaximumWidth(userNameWidth);
    ui->toolBar->addWidget(userNameLabel);
    connect(selPump, &QComboBox::currentIndexChanged, this, &MainWindow::on_selPump_currentIndexChanged);
    chosenPump = new ChosenPump(this);
    connect(selPump, &QComboBox::currentTextChanged, chosenPump, &ChosenPump::choose);
    // Deleting needs a pump to delete.
    ui->deldataAct->setEnabled(false);
    connect(selPump, &QComboBox::currentTextChanged, this,
            [this] { updateDeleteAction(); });
    ui->toolBar->addAction(ui->patientListAct);
}

void MainWindow::plainToolBarTexts()
{
    // A menu item's key ("仪器登记(&R)") belongs to the menu; a tool button shows the bare name.
    static const QRegularExpression key(QStringLiteral("\\(&[A-Z0-9]\\)|\\.\\.\\.$"));
    for (QAction *action : ui->toolBar->actions())
        if (!action->text().isEmpty()) {
            action->setIconText(QString(action->text()).remove(key));
            action->setToolTip(action->iconText());
        }
}

void MainWindow::setUpKeyboard()
{
    // Delete removes the shown pump only from the selector that names it: in a record table the
    // key reads as "this row", and in a field it means something else.
    // The Delete key itself: the platform's QKeySequence::Delete also holds Ctrl+D on X11, which
    // would make the download's shortcut ambiguous while the selector has the focus.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Delete), selPump, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, ui->deldataAct, &QAction::trigger);
    // Tab goes from the selector through the record tables.
    QWidget *previous = selPump;
    for (QTableView *view : explorer->recordViewsInTabOrder()) {
        setTabOrder(previous, view);
        previous = view;
    }
    // F10 opens the menu bar at its first menu, as the desktop's other programs do.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!menuBar()->actions().isEmpty())
            menuBar()->setActiveAction(menuBar()->actions().first());
    });
    // Focus given before the window is shown is lost; once shown, the keyboard starts at the selector.
    QTimer::singleShot(0, selPump, [this] { selPump->setFocus(); });
}

void MainWindow::fillPumpSelector()
{
    // One step for all codes: adding them one by one costs a model update each.
    QStringList codes;
    readStoredBodyCodes(database, &codes);
    selPump->addItems(codes);
}

void MainWindow::setUpPumpListUpdates()
{
    auto *watch = new PumpListWatch(m_store, this);
    connect(watch, &PumpListWatch::changed, this, [this] { followStoredPumps(true); });
    connect(watch, &PumpListWatch::sessionLost, this, [this] { statusBar()->showMessage(sessionLostText); });
    auto *reload = new QAction(QStringLiteral("刷新机身码列表"), this);
    reload->setObjectName(QStringLiteral("reloadPumpListAct"));
    reload->setShortcut(Qt::Key_F5);
    addAction(reload);
    connect(reload, &QAction::triggered, this, [this] { followStoredPumps(false); });
}

void MainWindow::followStoredPumps(bool keepShown)
{
    QStringList stored;
    if (!readStoredBodyCodes(database, &stored)) {
        statusBar()->showMessage(QStringLiteral("无法读取机身码列表：%1").arg(database.lastError()));
        return;
    }
    // Read again, so connected again.
    if (statusBar()->currentMessage() == sessionLostText)
        statusBar()->clearMessage();
    // A store that failed at start and can be read now (a server back up) can take changes again.
    if (!storeProblem.isEmpty() && database.unusableReason().isEmpty() && fileReadOnlyProblem().isEmpty()) {
        setChangesAllowed({});
        statusBar()->clearMessage();
        showHintWhenEmpty();
    }
    QStringList listed;
    listed.reserve(selPump->count());
    for (int i = 0; i < selPump->count(); ++i)
        listed << selPump->itemText(i);
    const QString shown = selPump->currentText();
    const PumpListChange change = pumpListChange(listed, stored, keepShown ? shown : QString());
    // Inserting or removing above the shown entry moves its index, which must not refresh it.
    refreshEnabled = false;
    for (const QString &code : change.removed) {
        for (int index; (index = selPump->findText(code, Qt::MatchExactly | Qt::MatchCaseSensitive)) >= 0;)
            selPump->removeItem(index);
    }
    for (const QString &code : change.added)
        selPump->insertItem(0, code);
    // With nothing shown before, the newest pump is shown, as after a download.
    if (shown.isEmpty() && selPump->count() > 0)
        selPump->setCurrentIndex(0);
    refreshEnabled = true;
    if (selPump->currentText() != shown)
        on_selPump_currentIndexChanged(selPump->currentIndex());
    if (!shown.isEmpty() && selPump->currentText() == shown && !stored.contains(shown))
        statusBar()->showMessage(QStringLiteral("机身码 %1 的记录已在别处删除，按 F5 刷新列表").arg(shown));
    else if (!change.removed.isEmpty() || !change.added.isEmpty())
        // Only then: this window's own delete says what it deleted before the hint comes.
        showHintWhenEmpty();
}

void MainWindow::addRecordViewItems()
{
    // The logs' entries come after the menu's own, as one group.
    ui->menu_3->addSeparator();
    auto *history = new QAction(QStringLiteral("下载历史(&H)..."), this);
    history->setObjectName(QStringLiteral("downloadHistoryAct"));
    ui->menu_3->addAction(history);
    connect(history, &QAction::triggered, this, &MainWindow::showDownloadHistory);
    new ChangesAction(m_store, this, ui->menu_3, chosenPump);
    QAction *operationLog = ui->menu_3->addAction(QStringLiteral("操作日志(&O)..."));
    operationLog->setObjectName(QStringLiteral("operationLogAct"));
    connect(operationLog, &QAction::triggered, this, &MainWindow::showOperationLog);
    QAction *recycleBin = ui->menu_3->addAction(QStringLiteral("回收站(&B)..."));
    recycleBin->setObjectName(QStringLiteral("recycleBinAct"));
    connect(recycleBin, &QAction::triggered, this, &MainWindow::showRecycleBin);
}

void MainWindow::showRecycleBin()
{
    RecycleBinDialog dialog(m_store, this);
    connect(&dialog, &RecycleBinDialog::restored, this, [this](const QString &bodyCode) {
        showInSelector(bodyCode);
        // Replaces the delete's own message, which would otherwise still say the pump is gone.
        statusBar()->showMessage(QStringLiteral("已恢复机身码 %1 的记录").arg(bodyCode), deletedMessageMs);
    });
    dialog.exec();
}

void MainWindow::showOperationLog()
{
    OperationLogDialog dialog(m_store, this);
    dialog.exec();
}

QString MainWindow::fileReadOnlyProblem() const
{
    return database.backend().writeProblem();
}

void MainWindow::warnIfStoreUnusable()
{
    const QString problem = database.unusableReason();
    if (problem.isEmpty()) {
        // Readable is not writable: a file another account created may be read-only here, and a
        // download taken into it would be lost at the save. Known now, 下载 stays off and says why.
        setChangesAllowed(fileReadOnlyProblem());
        return;
    }
    setChangesAllowed(storeUnusableText.arg(database.lastError()));
    // Shown once the window is up, so the user sees what the warning is about.
    QTimer::singleShot(0, this, [this, problem] {
        QMessageBox::warning(this, QStringLiteral("数据库错误"), problem);
    });
}

void MainWindow::on_selPump_currentIndexChanged(int)
{
    if (!refreshEnabled)
        return;
    qCDebug(lcRefresh) << "refresh" << selPump->currentText();
    explorer->showPump(selPump->currentText());
    overview->showPump(selPump->currentText());
    showUserName();
}

void MainWindow::showUserName()
{
    const QString bodyCode = selPump->currentText();
    // A name from a foreign file may be any length: the label, its tooltip and the title show a bounded part.
    const QString name = bodyCode.isEmpty() ? QString() : shownText(registeredUserName(database, bodyCode));
    const QString shown = QStringLiteral("使用者：%1").arg(name);
    userNameLabel->setText(userNameLabel->fontMetrics().elidedText(shown, Qt::ElideRight, userNameWidth));
    userNameLabel->setToolTip(name);
    setWindowTitle(windowTitleFor(name, bodyCode));
}

void MainWindow::on_downloadAct_triggered()
{
    Download dialog(m_store);
    if (dialog.exec() != QDialog::Accepted)
        return;
    showInSelector(dialog.bodyCode());
}

void MainWindow::on_patientListAct_triggered()
{
    PatientListDialog dialog(m_store, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A pump stored by another instance since start-up is listed but not yet in the selector.
    showInSelector(dialog.chosenBodyCode());
}

void MainWindow::showInSelector(const QString &bodyCode)
{
    refreshEnabled = false;
    int index = selPump->findText(bodyCode, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        selPump->insertItem(0, bodyCode);
        index = 0;
    }
    selPump->setCurrentIndex(index);
    refreshEnabled = true;
    on_selPump_currentIndexChanged(index);
    showHintWhenEmpty();
}

void MainWindow::on_deldataAct_triggered()
{
    const QString bodyCode = selPump->currentText();
    if (!explorer->deletePumpData(bodyCode))
        return;
    on_selPump_currentIndexChanged(selPump->currentIndex());
    const int index = selPump->findText(selPump->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        selPump->removeItem(index);
    statusBar()->showMessage(QStringLiteral("已删除机身码 %1 的全部记录").arg(bodyCode), deletedMessageMs);
    if (selPump->count() == 0)
        QTimer::singleShot(deletedMessageMs, this, &MainWindow::showHintWhenEmpty);
}

void MainWindow::on_registPumpAact_triggered()
{
    RegistPump dialog(m_store);
    dialog.loadPump(selPump->currentText());
    dialog.exec();
    showUserName();
}

void MainWindow::on_databaseSettingsAct_triggered()
{
    DatabaseSettingsDialog dialog(m_store->url(), this);
    dialog.exec();
    // The connection stays registered for the whole run, so a new choice needs a new process.
    if (!dialog.restartRequested())
        return;
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), {}))
        close();
    else
        QMessageBox::warning(this, QStringLiteral("数据库设置"), QStringLiteral("无法重新启动程序，请关闭后手动启动。"));
}

void MainWindow::offerLegacyImport()
{
    // A chosen Access file is asked about at every start: the choice itself stays until changed.
    const QString chosen = accessDatabaseSetAside();
    const QString legacy = chosen.isEmpty() ? QDir::current().absoluteFilePath(PumpDatabase::fileName) : chosen;
    if (!storeProblem.isEmpty() || !isAccessDatabaseFile(legacy))
        return;
    if (chosen.isEmpty() && QSettings().value(legacyAnsweredKey).toStringList().contains(legacy))
        return;
    QTimer::singleShot(0, this, [this, legacy] {
        QMessageBox question(QMessageBox::Question, QStringLiteral("导入旧版数据库"),
                             QStringLiteral("发现旧版数据库（Access）文件“%1”，是否将其中的记录导入当前数据库？\n当前%2\n"
                                            "以后也可以选择 文件 → 导入旧版数据库... 导入。")
                                 .arg(legacy, databaseShown()),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("messageBox_legacyFound"));
        question.setDefaultButton(QMessageBox::No);
        const int answer = question.exec();
        QSettings settings;
        settings.setValue(legacyAnsweredKey, settings.value(legacyAnsweredKey).toStringList() << legacy);
        if (answer == QMessageBox::Yes)
            importLegacy(legacy);
    });
}

QString MainWindow::databaseShown() const
{
    return databaseInUseText(m_store->url(), QProcessEnvironment::systemEnvironment());
}

void MainWindow::on_importLegacyAct_triggered()
{
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("导入旧版数据库"), QDir::currentPath(),
                                                      QStringLiteral("Access 数据库 (*.mdb *.accdb);;所有文件 (*)"));
    if (!file.isEmpty())
        importLegacy(file);
}

void MainWindow::importLegacy(const QString &accessFile)
{
    if (runLegacyImport(this, m_store, accessFile, databaseShown()))
        followStoredPumps(true);
}

void MainWindow::on_exitAct_triggered()
{
    close();
}

void MainWindow::showDownloadHistory()
{
    DownloadHistoryDialog dialog(m_store, selPump->currentText(), this);
    connect(&dialog, &DownloadHistoryDialog::reimported, this, &MainWindow::showInSelector);
    dialog.exec();
}

void MainWindow::on_userGuideAct_triggered()
{
    if (!userGuide) {
        userGuide = new UserGuideWindow(this);
        userGuide->setAttribute(Qt::WA_DeleteOnClose);
    }
    userGuide->show();
    userGuide->raise();
    userGuide->activateWindow();
}

void MainWindow::on_aboutAct_triggered()
{
    About dialog;
    dialog.exec();
}
