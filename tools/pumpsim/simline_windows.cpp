#include "simline.h"

#include <QSerialPort>

#include <memory>

// Windows has no pseudo-terminals: the simulator writes to a COM port through QSerialPort.

namespace {
// A line that takes nothing for this long has lost its reader or its cable.
constexpr int stuckMs = 5000;
// Bound of the wait for the last bytes to leave the port.
constexpr int drainMs = 10000;
constexpr qint32 baudRate = 9600;
} // namespace

struct SimLine::Port
{
    QSerialPort serial;
};

SimLine::SimLine() = default;
SimLine::~SimLine() = default;

bool SimLine::openPty(QString *error)
{
    *error = QStringLiteral("Windows has no pseudo-terminals: give the serial port with --device COMn");
    return false;
}

bool SimLine::openDevice(const QString &path, QString *error)
{
    m_port = std::make_unique<Port>();
    QSerialPort &serial = m_port->serial;
    serial.setPortName(path);
    if (!serial.open(QIODevice::ReadWrite)) {
        *error = QStringLiteral("cannot open %1 as a serial device: %2").arg(path, serial.errorString());
        return false;
    }
    if (!serial.setBaudRate(baudRate) || !serial.setDataBits(QSerialPort::Data8)
        || !serial.setParity(QSerialPort::NoParity) || !serial.setStopBits(QSerialPort::OneStop)
        || !serial.setFlowControl(QSerialPort::NoFlowControl)) {
        *error = QStringLiteral("cannot set 9600 8N1 on %1: %2").arg(path, serial.errorString());
        return false;
    }
    return true;
}

bool SimLine::readerPresent() const
{
    return false;
}

bool SimLine::write(const QByteArray &bytes, QString *error)
{
    QSerialPort &serial = m_port->serial;
    if (serial.write(bytes) != bytes.size()) {
        *error = QStringLiteral("write failed: %1").arg(serial.errorString());
        return false;
    }
    while (serial.bytesToWrite() > 0) {
        if (!serial.waitForBytesWritten(stuckMs)) {
            *error = QStringLiteral("the line takes no more bytes: %1").arg(serial.errorString());
            return false;
        }
    }
    return true;
}

void SimLine::drain()
{
    m_port->serial.waitForBytesWritten(drainMs);
    m_port->serial.flush();
}
