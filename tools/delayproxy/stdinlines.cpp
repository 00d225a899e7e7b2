#include "stdinlines.h"

#include <QSocketNotifier>

#include <cerrno>
#include <utility>
#include <unistd.h>

namespace {

constexpr int kStdin = 0;
constexpr qsizetype kReadSize = 4096;

} // namespace

StdinLines::StdinLines(QObject *parent)
    : QObject(parent), m_notifier(new QSocketNotifier(kStdin, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, &StdinLines::readAvailable);
}

void StdinLines::readAvailable()
{
    QByteArray buffer(kReadSize, Qt::Uninitialized);
    const ssize_t got = ::read(kStdin, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR)
        return;
    if (got <= 0) {
        // /dev/null or a closed pipe would wake the notifier for ever.
        m_notifier->setEnabled(false);
        if (!m_partial.isEmpty())
            emit line(QString::fromUtf8(std::exchange(m_partial, {})));
        return;
    }
    m_partial += buffer.left(got);
    qsizetype end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        QByteArray text = m_partial.left(end);
        m_partial.remove(0, end + 1);
        if (text.endsWith('\r'))
            text.chop(1);
        emit line(QString::fromUtf8(text));
    }
}
