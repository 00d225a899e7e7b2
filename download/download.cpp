#include "download.h"

#include "framedecoder.h"
#include "framekind.h"
#include "lastport.h"
#include "missingkinds.h"
#include "overwritequestion.h"
#include "portlist.h"
#include "portname.h"
#include "pumpclock.h"
#include "receivedhex.h"
#include "serialerrortext.h"
#include "username.h"
#include "ui_download.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSerialPortInfo>
#include <QTimer>

namespace {
constexpr int scanIntervalMs = 1000;
// Long enough for any pump to have started sending once the cable is right, and for a pump
// that has started to have sent all it will send.
constexpr qint64 quietWarningMs = 10000;
// Far more than a pump sends in a second. A faster line is scanned as it arrives, so a flood of
// noise never piles up into one long scan that freezes the window and holds the memory.
constexpr qsizetype earlyScanBytes = 256 * 1024;
// "COM3" is offered first until a download has succeeded on some port.
constexpr int defaultPortIndex = 2;

const QString waitingText = QStringLiteral("等待接收......");
const QString noDataText = QStringLiteral("未收到数据，请检查连线和串口选择......");
} // namespace

Download::Download(QWidget *parent) : QDialog(parent), ui(new Ui::Download), timer(new QTimer(this))
{
    ui->setupUi(this);
    ui->Comms_PortID->addItems(standardPortNames());
    QStringList locations;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        locations << info.systemLocation();
    ui->Comms_PortID->addItems(extraPortLocations(locations));
    ui->textEdit_rec->hide();
    ui->btnBrush->hide();
    const int remembered = ui->Comms_PortID->findText(lastDownloadPort(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->Comms_PortID->setCurrentIndex(remembered >= 0 ? remembered : defaultPortIndex);
    connect(timer, &QTimer::timeout, this, &Download::scanData);
    timer->setInterval(scanIntervalMs);
}

Download::~Download()
{
    releasePort();
    delete ui;
}

QString Download::bodyCode() const
{
    return data.bodyCode;
}

void Download::enterState(State next)
{
    state = next;
    ui->btnDownload->setEnabled(next == State::Idle);
    if (next != State::Receiving)
        releasePort();
    const bool scanning = next == State::Receiving || next == State::Finishing;
    if (scanning && !timer->isActive())
        timer->start();
    else if (!scanning)
        timer->stop();
}

void Download::fail(const QString &message)
{
    enterState(State::Idle);
    ui->label_progress->setText(message);
}

void Download::resetDownload()
{
    scanner.reset();
    capture.reset();
    data.clearRecords();
    ui->progressBar->setValue(0);
}

void Download::on_btnDownload_clicked()
{
    resetDownload();
    const UserName::Check name = UserName::check(ui->editUserName->text(), QStringLiteral("用户名"));
    if (!name.problem.isEmpty()) {
        fail(name.problem);
        return;
    }
    userName = name.name;
    QString error;
    if (!openPort(&error)) {
        fail(QStringLiteral("串口%1打开失败：%2").arg(portName, error));
        return;
    }
    started = QDateTime::currentDateTime();
    ui->label_progress->setText(waitingText);
    enterState(State::Receiving);
}

bool Download::openPort(QString *error)
{
    portName = ui->Comms_PortID->currentText().trimmed();
    port = new QSerialPort(systemPortName(portName), this);
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    connect(port, &QSerialPort::readyRead, this, &Download::readComm);
    connect(port, &QSerialPort::errorOccurred, this, &Download::portFailed);
    if (!port->open(QIODevice::ReadWrite)) {
        *error = serialErrorText(port->error(), port->errorString());
        releasePort();
        return false;
    }
    sinceOpened.start();
    sinceBytes.invalidate();
    quietWarningShown = false;
    return true;
}

void Download::releasePort()
{
    if (!port)
        return;
    // Detached first: closing reports errors of its own, which must not come back here.
    port->disconnect(this);
    if (port->isOpen())
        port->close();
    port->deleteLater();
    port = nullptr;
}

void Download::portFailed(QSerialPort::SerialPortError error)
{
    // Errors of a port that is not open come from open() itself, which reports them to its caller.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !port || !port->isOpen())
        return;
    // A failed line keeps reporting the error in a tight loop while the port stays open.
    releasePort();
    // The cable may have gone just after the last frame: what arrived may be the whole download.
    scan(FrameScanner::Line::Closed);
    if (state == State::Finishing)
        return;
    ui->progressBar->setValue(0);
    fail(QStringLiteral("串口%1通信中断，数据未保存，请检查连线后重新下载").arg(portName));
    logUnsaved(DownloadLog::interrupted);
}

void Download::readComm()
{
    const QByteArray bytes = port->readAll();
    if (bytes.isEmpty())
        return;
    sinceBytes.start();
    scanner.append(bytes);
    capture.addBytes(bytes);
    if (scanner.pendingBytes() > earlyScanBytes)
        scan(FrameScanner::Line::Open);
}

void Download::scanData()
{
    if (state == State::Finishing) {
        enterState(State::Saving);
        save();
        return;
    }
    scan(FrameScanner::Line::Open);
    if (state == State::Receiving)
        updateWaitingText();
}

void Download::scan(FrameScanner::Line line)
{
    const FrameScanner::Tick tick = scanner.tick(
        [this](const PumpFrame &frame, FrameKind::Code kind) {
            if (!decodeFrame(frame, kind, data))
                return false;
            capture.addFrame(frame);
            return true;
        },
        line);
    ui->progressBar->setValue(tick.progress);
    for (FrameKind::Code kind : tick.decodedKinds)
        ui->label_progress->setText(FrameKind::progressText(kind));
    if (scanner.complete() && state == State::Receiving) {
        enterState(State::Finishing);
        ui->label_progress->setText(QStringLiteral("接收完毕，保存中......"));
    }
}

void Download::updateWaitingText()
{
    // A silent line usually means a wrong port or cable; one that went quiet part way, a pump
    // that did not send everything. The dialog keeps listening all the same.
    QString warning;
    if (!sinceBytes.isValid() && sinceOpened.elapsed() >= quietWarningMs)
        warning = noDataText;
    else if (sinceBytes.isValid() && sinceBytes.elapsed() >= quietWarningMs)
        warning = missingKindsText([this](FrameKind::Code kind) { return scanner.received(kind); });
    if (!warning.isEmpty())
        ui->label_progress->setText(warning);
    else if (quietWarningShown)
        ui->label_progress->setText(waitingText);
    quietWarningShown = !warning.isEmpty();
}

StoredPump Download::prepareSave()
{
    if (!pumpIsStored(database, data.bodyCode))
        return StoredPump::Absent;
    return askOverwrite(this, data.bodyCode);
}

void Download::save()
{
    const StoredPump stored = prepareSave();
    const QDateTime now = QDateTime::currentDateTime();
    const QString clock = pumpClockWarning(data.systemTime, now);
    DownloadLog::Entry entry = capture.entry(portName, started, now);
    entry.detail = clock;
    if (saveDownload(database, data, userName, stored, now, &entry)) {
        rememberDownloadPort(portName);
        QMessageBox::information(this, QStringLiteral("下载提示"), QStringLiteral("下载成功"));
        if (!clock.isEmpty())
            QMessageBox::warning(this, QStringLiteral("泵时钟"), clock);
        accept();
        return;
    }
    // Nothing was written; the user may try again with the same dialog.
    fail(QStringLiteral("保存失败"));
    const QString reason = database.lastError();
    logUnsaved(DownloadLog::saveFailed);
    QMessageBox::warning(this, QStringLiteral("下载提示"), QStringLiteral("保存失败：%1").arg(reason));
}

void Download::logUnsaved(const QString &result)
{
    DownloadLog::Entry entry = capture.entry(portName, started, QDateTime::currentDateTime());
    // The data may still hold an earlier attempt's code.
    entry.bodyCode = scanner.received(FrameKind::Identity) ? data.bodyCode : QString();
    entry.result = result;
    database.open();
    DownloadLog::appendAlone(database, entry);
}

bool Download::confirmClose()
{
    if (state != State::Receiving && state != State::Finishing)
        return true;
    // No tick may save behind the question.
    timer->stop();
    QMessageBox box(QMessageBox::Question, QStringLiteral("数据下载"),
                    QStringLiteral("正在下载，关闭后本次数据不会保存。确定关闭吗？"), QMessageBox::Yes | QMessageBox::No,
                    this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        return true;
    timer->start();
    return false;
}

void Download::on_btnClose_clicked()
{
    reject();
}

void Download::reject()
{
    const bool receiving = state == State::Receiving || state == State::Finishing;
    if (!confirmClose())
        return;
    enterState(State::Idle);
    if (receiving)
        logUnsaved(DownloadLog::cancelled);
    QDialog::reject();
}

void Download::on_btnBrush_clicked()
{
    ui->textEdit_rec->insertPlainText(receivedHexText(capture.firstBytes()));
}
