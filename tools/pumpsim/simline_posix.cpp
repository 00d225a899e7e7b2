#include "simline.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

static QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

SimLine::SimLine() = default;

SimLine::~SimLine()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool SimLine::openPty(QString *error)
{
    m_fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_fd < 0 || grantpt(m_fd) != 0 || unlockpt(m_fd) != 0) {
        *error = QStringLiteral("cannot create a pseudo-terminal: %1").arg(systemError());
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(ptsname(m_fd));
    // Raw from the start, so that no byte is translated before the reader configures the line.
    termios tio{};
    tcgetattr(m_fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(m_fd, TCSANOW, &tio);
    // The master reports a hang-up while no reader holds the line, but only once a slave has
    // been opened and closed.
    const int slave = ::open(ptsname(m_fd), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        *error = QStringLiteral("cannot open %1: %2").arg(m_slavePath, systemError());
        return false;
    }
    ::close(slave);
    return true;
}

bool SimLine::openDevice(const QString &path, QString *error)
{
    m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    if (m_fd < 0 || tcgetattr(m_fd, &tio) != 0) {
        *error = QStringLiteral("cannot open %1 as a serial device: %2").arg(path, systemError());
        return false;
    }
    cfmakeraw(&tio);
    cfsetispeed(&tio, B9600);
    cfsetospeed(&tio, B9600);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    if (tcsetattr(m_fd, TCSANOW, &tio) != 0) {
        *error = QStringLiteral("cannot set 9600 8N1 on %1: %2").arg(path, systemError());
        return false;
    }
    return true;
}

bool SimLine::readerPresent() const
{
    // The master side reports a hang-up while no one has the slave side open.
    pollfd p{m_fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) >= 0 && !(p.revents & POLLHUP);
}

bool SimLine::write(const QByteArray &bytes, QString *error)
{
    constexpr int stuckMs = 5000;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            *error = QStringLiteral("write failed: %1").arg(systemError());
            return false;
        }
        pollfd p{m_fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, stuckMs);
        if (ready == 0 || (!(p.revents & POLLOUT) && (p.revents & (POLLHUP | POLLERR)))) {
            *error = QStringLiteral("the line takes no more bytes (has the reader gone?)");
            return false;
        }
    }
    return true;
}

void SimLine::drain()
{
    if (!isPty())
        tcdrain(m_fd);
}
