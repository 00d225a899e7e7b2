#include "download.h"

#include "framedecoder.h"
#include "framekind.h"
#include "portlist.h"
#include "portname.h"
#include "receivedhex.h"
#include "ui_download.h"

#include <QDateTime>
#include <QMessageBox>
#include <QSerialPortInfo>
#include <QTimer>

namespace {
constexpr int scanIntervalMs = 1000;
// Long enough for any pump to have started sending once the cable is right.
constexpr qint64 noDataWarningMs = 10000;
// The receive area shows the start of the line: six frames of the largest length fit, and a
// flood of noise cannot fill the memory.
constexpr qsizetype receiveAreaBytes = 1 << 20;
// Far more than a pump sends in a second. A faster line is scanned as it arrives, so a flood of
// noise never piles up into one long scan that freezes the window and holds the memory.
constexpr qsizetype earlyScanBytes = 256 * 1024;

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
    ui->Comms_PortID->setCurrentIndex(2);
    connect(timer, &QTimer::timeout, this, &Download::scanData);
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

void Download::resetDownload()
{
    scanner.reset();
    received.clear();
    data.clearRecords();
}

void Download::on_btnDownload_clicked()
{
    resetDownload();
    ui->btnDownload->setEnabled(false);
    userName = ui->editUserName->text();
    QString error;
    if (!openPort(&error)) {
        ui->label_progress->setText(QStringLiteral("串口%1打开失败：%2").arg(portName, error));
        ui->btnDownload->setEnabled(true);
        return;
    }
    ui->label_progress->setText(waitingText);
    timer->start(scanIntervalMs);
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
        *error = port->errorString();
        releasePort();
        return false;
    }
    sinceOpened.start();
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
    timer->stop();
    ui->label_progress->setText(QStringLiteral("串口%1通信中断，请检查连线").arg(portName));
    ui->btnDownload->setEnabled(true);
}

void Download::readComm()
{
    const QByteArray bytes = port->readAll();
    scanner.append(bytes);
    received.append(bytes.first(qMin(bytes.size(), receiveAreaBytes - received.size())));
    if (scanner.pendingBytes() > earlyScanBytes)
        scanData();
}

void Download::scanData()
{
    const FrameScanner::Tick tick = scanner.tick([this](const PumpFrame &frame, int kind) {
        return decodeFrame(frame, kind, data);
    });
    ui->progressBar->setValue(tick.progress);
    for (int kind : tick.decodedKinds)
        ui->label_progress->setText(FrameKind::progressText(kind));
    updateWaitingText();

    switch (tick.phase) {
    case FrameScanner::Phase::Receiving:
        break;
    case FrameScanner::Phase::Finishing:
        releasePort();
        ui->label_progress->setText(QStringLiteral("接收完毕，保存中......"));
        break;
    case FrameScanner::Phase::Save:
        timer->stop();
        save();
        break;
    }
}

void Download::updateWaitingText()
{
    // A silent line usually means a wrong port or cable; the dialog keeps listening all the same.
    if (received.isEmpty()) {
        if (sinceOpened.elapsed() >= noDataWarningMs)
            ui->label_progress->setText(noDataText);
    } else if (ui->label_progress->text() == noDataText) {
        ui->label_progress->setText(waitingText);
    }
}

StoredPump Download::prepareSave()
{
    if (!pumpIsStored(database, data.bodyCode))
        return StoredPump::Absent;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, QStringLiteral("数据保存"), QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？").arg(data.bodyCode),
        QMessageBox::Yes | QMessageBox::No);
    return answer == QMessageBox::Yes ? StoredPump::Overwrite : StoredPump::KeepRecords;
}

void Download::save()
{
    const StoredPump stored = prepareSave();
    if (saveDownload(database, data, userName, stored, QDateTime::currentDateTime())) {
        QMessageBox::information(this, QStringLiteral("下载提示"), QStringLiteral("下载成功"));
        accept();
        return;
    }
    // Nothing was written; the user may try again with the same dialog.
    ui->label_progress->setText(QStringLiteral("保存失败"));
    ui->btnDownload->setEnabled(true);
    QMessageBox::warning(this, QStringLiteral("下载提示"), QStringLiteral("保存失败：%1").arg(database.lastError()));
}

void Download::on_btnClose_clicked()
{
    reject();
}

void Download::reject()
{
    releasePort();
    timer->stop();
    QDialog::reject();
}

void Download::on_btnBrush_clicked()
{
    ui->textEdit_rec->insertPlainText(receivedHexText(received));
}
