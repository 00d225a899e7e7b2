#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// The line the simulator writes to: a pseudo-terminal of its own, or an existing serial device
// (on Windows a COM port, and no pseudo-terminal).
class SimLine
{
public:
    SimLine();
    SimLine(const SimLine &) = delete;
    SimLine &operator=(const SimLine &) = delete;
    ~SimLine();

    // A new pseudo-terminal in raw mode; the reader opens slavePath().
    bool openPty(QString *error);
    // A serial device set to 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control, raw.
    bool openDevice(const QString &path, QString *error);

    bool isPty() const { return !m_slavePath.isEmpty(); }
    QString slavePath() const { return m_slavePath; }
    // Pseudo-terminal only: someone holds the other end open.
    bool readerPresent() const;

    // Writes all bytes; fails when the line takes nothing for several seconds.
    bool write(const QByteArray &bytes, QString *error);
    // Waits until the device has sent everything written.
    void drain();

private:
#ifdef Q_OS_WIN
    struct Port;
    std::unique_ptr<Port> m_port;
#else
    int m_fd = -1;
#endif
    QString m_slavePath;
};
