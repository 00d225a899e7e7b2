#include "downloadsession.h"

#include <QDeadlineTimer>
#include <QPushButton>
#include <QtTest>

DownloadSession::DownloadSession(Time time, const std::shared_ptr<PumpStore> &store)
    : dialog(store, nullptr, time == Time::Fast ? &clock : nullptr), form(dialog), m_time(time)
{
    if (time == Time::Fast)
        clock.runFast([this] { return dialog.run().capture().byteCount(); });
    dialog.show();
}

qint64 DownloadSession::nowMs() const
{
    return m_time == Time::Fast ? clock.nowMs() : QDeadlineTimer::current().deadline();
}

bool DownloadSession::run(const QString &port, const QString &user, const std::function<void()> &deliver,
                          const QList<QMessageBox::StandardButton> &answers, int timeoutMs)
{
    m_boxes = std::make_unique<MessageBoxSequence>(answers);
    form.start(port, user);
    if (deliver)
        deliver();
    const qint64 until = nowMs() + timeoutMs;
    // The wall-clock bound holds should the session's clock stop, with a message box left open.
    return QTest::qWaitFor([&] { return !dialog.isVisible() || form.download->isEnabled() || nowMs() >= until; },
                           timeoutMs)
        && (!dialog.isVisible() || form.download->isEnabled());
}

void DownloadSession::wait(int ms)
{
    const qint64 until = nowMs() + ms;
    QTest::qWaitFor([&] { return nowMs() >= until; }, ms);
}
