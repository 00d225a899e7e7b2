#include "downloadrun.h"

#include "framedecoder.h"
#include "missingkinds.h"
#include "portname.h"
#include "serialerrortext.h"
#include "systemclock.h"

namespace {
// Far more than a pump sends in a second. A faster line is scanned as it arrives, so a flood of
// noise never piles up into one long scan that freezes the window and holds the memory.
constexpr qsizetype earlyScanBytes = 256 * 1024;

const QString waitingText = QStringLiteral("等待接收......");
const QString noDataText = QStringLiteral("未收到数据，请检查连线和串口选择......");
const QString allReceivedText = QStringLiteral("接收完毕，保存中......");
} // namespace

DownloadRun::DownloadRun(QObject *parent, DownloadClock *clock)
    : QObject(parent), m_clock(clock ? clock : new SystemClock(this))
{
    connect(m_clock, &DownloadClock::ticked, this, &DownloadRun::tick);
}

DownloadRun::~DownloadRun()
{
    releasePort();
}

void DownloadRun::enter(State next)
{
    m_state = next;
    if (next != State::Receiving)
        releasePort();
    if (active() && !m_clock->ticking())
        m_clock->startTicks(scanIntervalMs);
    else if (!active())
        m_clock->stopTicks();
}

bool DownloadRun::start(const QString &portName, QString *error)
{
    enter(State::Idle);
    m_scanner.reset();
    m_capture.reset();
    m_data.clearRecords();
    emit progressChanged(0);
    m_portName = portName;
    m_port = new QSerialPort(systemPortName(portName), this);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    connect(m_port, &QSerialPort::readyRead, this, &DownloadRun::read);
    connect(m_port, &QSerialPort::errorOccurred, this, &DownloadRun::portFailed);
    if (!m_port->open(QIODevice::ReadWrite)) {
        *error = serialErrorText(m_port->error(), m_port->errorString());
        releasePort();
        return false;
    }
    m_started = QDateTime::currentDateTime();
    m_allReceived = QDateTime();
    m_openedAt = m_clock->nowMs();
    m_bytesAt = -1;
    m_quietWarningShown = false;
    emit statusChanged(waitingText);
    enter(State::Receiving);
    return true;
}

void DownloadRun::stop()
{
    enter(State::Idle);
}

void DownloadRun::pause()
{
    m_clock->stopTicks();
}

void DownloadRun::resume()
{
    if (active())
        m_clock->startTicks(scanIntervalMs);
}

void DownloadRun::releasePort()
{
    if (!m_port)
        return;
    // Detached first: closing reports errors of its own, which must not come back here.
    m_port->disconnect(this);
    if (m_port->isOpen())
        m_port->close();
    m_port->deleteLater();
    m_port = nullptr;
}

void DownloadRun::portFailed(QSerialPort::SerialPortError error)
{
    // Errors of a port that is not open come from open() itself, which reports them to its caller.
    if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError || !m_port || !m_port->isOpen())
        return;
    // A failed line keeps reporting the error in a tight loop while the port stays open.
    releasePort();
    // The cable may have gone just after the last frame: what arrived may be the whole download.
    scan(FrameScanner::Line::Closed);
    if (m_state == State::Finishing)
        return;
    emit progressChanged(0);
    enter(State::Idle);
    emit interrupted();
}

void DownloadRun::read()
{
    const QByteArray bytes = m_port->readAll();
    if (bytes.isEmpty())
        return;
    m_bytesAt = m_clock->nowMs();
    m_scanner.append(bytes);
    m_capture.addBytes(bytes);
    if (m_scanner.pendingBytes() > earlyScanBytes)
        scan(FrameScanner::Line::Open);
}

void DownloadRun::tick()
{
    if (m_state == State::Finishing) {
        enter(State::Complete);
        emit complete();
        return;
    }
    scan(FrameScanner::Line::Open);
    if (m_state != State::Receiving)
        return;
    if (m_bytesAt < 0 && m_clock->nowMs() - m_openedAt >= silentLimitMs) {
        enter(State::Idle);
        emit silent();
        return;
    }
    updateWaitingText();
}

void DownloadRun::scan(FrameScanner::Line line)
{
    const FrameScanner::Tick tick = m_scanner.tick(
        [this](const PumpFrame &frame, FrameKind::Code kind) {
            if (!decodeFrame(frame, kind, m_data))
                return false;
            m_capture.addFrame(frame);
            return true;
        },
        line);
    emit progressChanged(tick.progress);
    for (FrameKind::Code kind : tick.decodedKinds)
        emit statusChanged(FrameKind::progressText(kind));
    if (m_scanner.complete() && m_state == State::Receiving) {
        m_allReceived = QDateTime::currentDateTime();
        enter(State::Finishing);
        emit statusChanged(allReceivedText);
    }
}

void DownloadRun::updateWaitingText()
{
    // A silent line usually means a wrong port or cable; one that went quiet part way, a pump
    // that did not send everything. The run keeps listening all the same.
    const qint64 now = m_clock->nowMs();
    QString warning;
    if (m_bytesAt < 0 && now - m_openedAt >= quietWarningMs)
        warning = noDataText;
    else if (m_bytesAt >= 0 && now - m_bytesAt >= quietWarningMs)
        warning = missingKindsText([this](FrameKind::Code kind) { return m_scanner.received(kind); });
    if (!warning.isEmpty())
        emit statusChanged(warning);
    else if (m_quietWarningShown)
        emit statusChanged(waitingText);
    m_quietWarningShown = !warning.isEmpty();
}

FinishedDownload DownloadRun::finished() const
{
    FinishedDownload download;
    download.data = m_data;
    download.capture = m_capture;
    download.source = m_portName;
    download.start = m_started;
    download.clockReference = m_allReceived;
    return download;
}

DownloadLog::Entry DownloadRun::unsavedEntry(const QString &result) const
{
    DownloadLog::Entry entry = m_capture.entry(m_portName, m_started, QDateTime::currentDateTime());
    // The data may still hold an earlier attempt's code.
    entry.bodyCode = m_scanner.received(FrameKind::Identity) ? m_data.bodyCode : QString();
    entry.result = result;
    return entry;
}
