#include "mainwindow.h"

#include "about.h"
#include "changesaction.h"
#include "databasesettingsdialog.h"
#include "dataexplor.h"
#include "download.h"
#include "downloadhistorydialog.h"
#include "patientlistdialog.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "registpump.h"
#include "reportactions.h"
#include "ui_mainwindow.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableView>
#include <QStatusBar>
#include <QTimer>

#include <memory>

Q_LOGGING_CATEGORY(lcRefresh, "pump.refresh", QtWarningMsg)

namespace {
constexpr int bodyCodeLength = 11;
constexpr int deletedMessageMs = 5000;
const QString noPumpHint = QStringLiteral("尚无数据：连接泵后，选择 记录下载 → 下载");
} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), ui(new Ui::MainWindow)
{
    ui->setupUi(this);
    ui->menuBar->setFont(QFont(QStringLiteral("宋体"), 10));

    explorer = new DataExplor;
    setCentralWidget(explorer);

    fillToolBar();
    // After the tool bar's selector, so the report button comes after it.
    new ReportActions(this, ui->menu_3, ui->deldataAct, ui->toolBar, selPump);
    // The download log's entries come after the menu's own, as one group.
    ui->menu_3->addSeparator();
    addHistoryMenuEntry();
    new ChangesAction(this, ui->menu_3, selPump);
    setUpKeyboard();

    refreshEnabled = false;
    database.open();
    fillPumpSelector();
    refreshEnabled = true;
    if (selPump->count() > 0) {
        selPump->setCurrentIndex(0);
        on_selPump_currentIndexChanged(0);
    }
    showHintWhenEmpty();
    warnIfStoreUnusable();
}

void MainWindow::showHintWhenEmpty()
{
    if (selPump->count() == 0)
        statusBar()->showMessage(noPumpHint);
    else if (statusBar()->currentMessage() == noPumpHint)
        statusBar()->clearMessage();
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
    selPump = new QComboBox;
    selPump->setMinimumWidth(120);
    // Sized for one body code rather than by measuring every stored pump, which a clinic's
    // tens of thousands would make slow; the popup lays out only the rows it shows.
    selPump->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    selPump->setMinimumContentsLength(bodyCodeLength);
    if (auto *popup = qobject_cast<QListView *>(selPump->view()))
        popup->setUniformItemSizes(true);
    ui->toolBar->addWidget(selPump);
    connect(selPump, &QComboBox::currentIndexChanged, this, &MainWindow::on_selPump_currentIndexChanged);
    ui->toolBar->addAction(ui->patientListAct);
}

void MainWindow::setUpKeyboard()
{
    // Delete removes the shown pump only from where the pump is being looked at, never from a
    // field or dialog where the key means something else.
    // The same widgets in tab order: the selector, then the record tables.
    QList<QWidget *> pumpViews{selPump};
    for (QTableView *view : explorer->recordViewsInTabOrder())
        pumpViews << view;
    for (qsizetype i = 0; i < pumpViews.size(); ++i) {
        auto *shortcut = new QShortcut(QKeySequence::Delete, pumpViews.at(i), nullptr, nullptr, Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, ui->deldataAct, &QAction::trigger);
        if (i > 0)
            setTabOrder(pumpViews.at(i - 1), pumpViews.at(i));
    }
    // Focus given before the window is shown is lost; once shown, the keyboard starts at the selector.
    QTimer::singleShot(0, selPump, [this] { selPump->setFocus(); });
}

void MainWindow::fillPumpSelector()
{
    // One step for all codes: adding them one by one costs a model update each.
    QStringList codes;
    auto query = database.query(PumpStatements::selectBodyCodesInRowOrder());
    while (query && query->next())
        codes << query->value(0).toString();
    selPump->addItems(codes);
}

void MainWindow::warnIfStoreUnusable()
{
    const QString problem = database.unusableReason();
    if (problem.isEmpty())
        return;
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
}

void MainWindow::on_downloadAct_triggered()
{
    Download dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    showInSelector(dialog.bodyCode());
}

void MainWindow::on_patientListAct_triggered()
{
    PatientListDialog dialog(this);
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
    RegistPump dialog;
    dialog.loadPump(selPump->currentText());
    dialog.exec();
}

void MainWindow::on_databaseSettingsAct_triggered()
{
    DatabaseSettingsDialog dialog(this);
    dialog.exec();
    // The connection stays registered for the whole run, so a new choice needs a new process.
    if (!dialog.restartRequested())
        return;
    if (QProcess::startDetached(QCoreApplication::applicationFilePath(), {}))
        close();
    else
        QMessageBox::warning(this, QStringLiteral("数据库设置"), QStringLiteral("无法重新启动程序，请关闭后手动启动。"));
}

void MainWindow::on_exitAct_triggered()
{
    close();
}

void MainWindow::addHistoryMenuEntry()
{
    auto *history = new QAction(QStringLiteral("下载历史..."), this);
    history->setObjectName(QStringLiteral("downloadHistoryAct"));
    ui->menu_3->addAction(history);
    connect(history, &QAction::triggered, this, &MainWindow::showDownloadHistory);
}

void MainWindow::showDownloadHistory()
{
    DownloadHistoryDialog dialog(selPump->currentText(), this);
    connect(&dialog, &DownloadHistoryDialog::reimported, this, &MainWindow::showInSelector);
    dialog.exec();
}

void MainWindow::on_aboutAct_triggered()
{
    About dialog;
    dialog.exec();
}
