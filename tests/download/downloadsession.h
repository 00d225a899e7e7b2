#pragma once

#include "download.h"
#include "downloadform.h"
#include "messageboxsequence.h"

#include <functional>
#include <memory>

// A shown download dialog driven like a user with a pump on the cable.
class DownloadSession
{
public:
    DownloadSession();

    // Presses "下载" on the given port, lets deliver() make the pump talk, answers the boxes that
    // follow in order, and waits until the dialog is done: accepted and closed, or "下载" enabled
    // again after a failure. False if it is still busy after timeoutMs.
    bool run(const QString &port, const QString &user, const std::function<void()> &deliver,
             const QList<QMessageBox::StandardButton> &answers, int timeoutMs = 30000);

    bool accepted() const { return dialog.result() == QDialog::Accepted && !dialog.isVisible(); }
    // The boxes of the last run.
    const MessageBoxSequence &boxes() const { return *m_boxes; }

    Download dialog;
    DownloadForm form;

private:
    std::unique_ptr<MessageBoxSequence> m_boxes;
};
