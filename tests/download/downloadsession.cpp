/*
 * Shows the dialog as soon as the session exists and then drives one download through it per
 * run().
 */
#include "downloadsession.h"

#include <QPushButton>
#include <QtTest>

DownloadSession::DownloadSession() : form(dialog)
{
    dialog.show();
}

bool DownloadSession::run(const QString &port, const QString &user, const std::function<void()> &deliver,
                          const QList<QMessageBox::StandardButton> &answers, int timeoutMs)
{
    m_boxes = std::make_unique<MessageBoxSequence>(answers);
    form.start(port, user);
    if (deliver)
        deliver();
    // qWaitFor() keeps handling events meanwhile, so the dialog can go on working.
    return QTest::qWaitFor([this] { return !dialog.isVisible() || form.download->isEnabled(); }, timeoutMs);
}
