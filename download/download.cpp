#include "download.h"

#include "lastport.h"
#include "overwritequestion.h"
#include "portlist.h"
#include "portname.h"
#include "pumpdatabase.h"
#include "questionsonthread.h"
#include "receivedhex.h"
#include "savingtext.h"
#include "storethread.h"
#include "username.h"
#include "ui_download.h"
#include "pumpstore.h"

#include <QHash>
#include <QMessageBox>
#include <QSerialPortInfo>

namespace {
// "COM3" is offered first until a download has succeeded on some port.
constexpr int defaultPortIndex = 2;
} // namespace

Download::Download(std::shared_ptr<PumpStore> store, QWidget *parent, DownloadClock *clock)
    : QDialog(parent), ui(new Ui::Download), m_run(new DownloadRun(this, clock)), m_store(std::move(store))
{
    ui->setupUi(this);
    // Each port with the system's description of its device, where the system knows one.
    QHash<QString, QString> descriptions;
    QStringList locations;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        locations << info.systemLocation();
        descriptions.insert(portLocationName(info.systemLocation()), info.description());
    }
    QStringList names = standardPortNames();
    names << extraPortLocations(locations);
    for (const QString &name : names)
        ui->Comms_PortID->addItem(portLabel(name, descriptions.value(systemPortName(name))));
    ui->textEdit_rec->hide();
    ui->btnBrush->hide();
    // The port of the last successful download is offered first, even one typed by hand that no
    // list names (a by-id path, an adapter unplugged for now).
    const QString last = lastDownloadPort();
    int remembered = -1;
    for (int i = 0; i < ui->Comms_PortID->count() && remembered < 0; ++i)
        if (portFromLabel(ui->Comms_PortID->itemText(i)) == last)
            remembered = i;
    if (remembered < 0 && !last.isEmpty()) {
        ui->Comms_PortID->insertItem(0, last);
        remembered = 0;
    }
    ui->Comms_PortID->setCurrentIndex(remembered >= 0 ? remembered : defaultPortIndex);
    connect(m_run, &DownloadRun::progressChanged, ui->progressBar, &QProgressBar::setValue);
    connect(m_run, &DownloadRun::statusChanged, ui->label_progress, &QLabel::setText);
    connect(m_run, &DownloadRun::interrupted, this, &Download::lineInterrupted);
    connect(m_run, &DownloadRun::silent, this, &Download::lineSilent);
    connect(m_run, &DownloadRun::complete, this, &Download::finish);
}

Download::~Download()
{
    delete ui;
}

QString Download::bodyCode() const
{
    return m_run->data().bodyCode;
}

void Download::updateButton()
{
    ui->btnDownload->setEnabled(m_run->state() == DownloadRun::State::Idle);
}

void Download::fail(const QString &message)
{
    // The run must be Idle before updateButton() looks at it, or the button would stay disabled.
    m_run->stop();
    updateButton();
    ui->label_progress->setText(message);
}

void Download::on_btnDownload_clicked()
{
    const UserName::Check name = UserName::check(ui->editUserName->text(), QStringLiteral("用户名"));
    if (!name.problem.isEmpty()) {
        fail(name.problem);
        return;
    }
    m_userName = name.name;
    const QString portName = portFromLabel(ui->Comms_PortID->currentText());
    QString error;
    if (!m_run->start(portName, &error)) {
        fail(QStringLiteral("串口%1打开失败：%2").arg(portName, error));
        return;
    }
    updateButton();
}

void Download::lineInterrupted()
{
    fail(QStringLiteral("串口%1通信中断，数据未保存，请检查连线后重新下载").arg(m_run->portName()));
    // fail() has stopped the run, but stopping clears neither the capture nor the port name and
    // start time that the log row needs.
    logUnsaved(DownloadLog::interrupted);
}

void Download::lineSilent()
{
    // Two lines, so that the message does not stretch the dialog across the screen.
    fail(QStringLiteral("未收到泵的数据：串口%1在%2秒内没有收到任何数据\n"
                        "请检查数据线和串口选择，并确认泵已开始发送，然后重新下载")
             .arg(m_run->portName())
             .arg(DownloadRun::silentLimitMs / 1000));
    logUnsaved(DownloadLog::noData);
}

void Download::finish()
{
    updateButton();
    FinishedDownload download = m_run->finished();
    download.userName = m_userName;
    ui->label_progress->setText(savingText(m_store->url()));
    const FinishQuestions questions = askedOnThreadOf(this, askInBoxes(this));
    FinishOutcome outcome;
    QString success;
    onStoreThread([&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase database(work);
        outcome = finishDownload(database, download, questions);
        success = database.successText(QStringLiteral("下载成功\n%1").arg(savedSummaryText(outcome)));
    });
    if (outcome.result == FinishOutcome::Result::Saved) {
        rememberDownloadPort(download.source);
        QMessageBox::information(this, QStringLiteral("下载提示"), success);
        if (!outcome.clockNote.isEmpty())
            QMessageBox::warning(this, QStringLiteral("泵时钟"), outcome.clockNote);
        m_run->stop();
        accept();
        return;
    }
    // Nothing was written; the user may try again with the same dialog.
    if (outcome.result == FinishOutcome::Result::RenameDeclined) {
        // Left unsaved at the user's word, what came over the line stays in the history, to be
        // re-imported once it is clear whose pump it is.
        logUnsaved(DownloadLog::cancelled);
        fail(QStringLiteral("未保存"));
        QMessageBox::information(this, QStringLiteral("下载提示"), unsavedAtUsersWordText());
        return;
    }
    fail(QStringLiteral("保存失败"));
    QMessageBox::warning(this, QStringLiteral("下载提示"), outcome.reason);
}

void Download::logUnsaved(const QString &result)
{
    const DownloadLog::Entry entry = m_run->unsavedEntry(result);
    onStoreThread([&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase database(work);
        database.open();
        DownloadLog::appendAlone(database, entry);
    });
}

void Download::onStoreThread(const std::function<void(const std::shared_ptr<PumpStore> &work)> &work)
{
    m_storeBusy = true;
    const bool closable = ui->btnClose->isEnabled();
    ui->btnClose->setEnabled(false);
    StoreThread::run(m_store, work);
    ui->btnClose->setEnabled(closable);
    m_storeBusy = false;
}

bool Download::confirmClose()
{
    if (!m_run->active())
        return true;
    // Only the scan timer stops. The port stays open and arriving bytes are still collected, so
    // answering No loses nothing.
    m_run->pause();
    QMessageBox box(QMessageBox::Question, QStringLiteral("数据下载"),
                    QStringLiteral("正在下载，关闭后本次数据不会保存。确定关闭吗？"), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        return true;
    m_run->resume();
    return false;
}

void Download::on_btnClose_clicked()
{
    reject();
}

void Download::reject()
{
    // The window's close button still works while input is held back: the database work ends first.
    if (m_storeBusy)
        return;
    const bool receiving = m_run->active();
    if (!confirmClose())
        return;
    m_run->stop();
    updateButton();
    if (receiving)
        logUnsaved(DownloadLog::cancelled);
    QDialog::reject();
}

void Download::on_btnBrush_clicked()
{
    ui->textEdit_rec->insertPlainText(receivedHexText(m_run->capture().firstBytes()));
}
