#pragma once

#include "download.h"
#include "downloadform.h"
#include "messageboxsequence.h"
#include "steppedclock.h"
#include "teststore.h"

#include <functional>
#include <memory>

// A shown download dialog driven like a user with a pump on the cable. Its run's time passes
// fast on a clock of the session's own, held while bytes stream in, unless the wall clock is
// asked for.
class DownloadSession
{
public:
    enum class Time { Fast, Wall };
    // On store: the test's unless told otherwise.
    explicit DownloadSession(Time time = Time::Fast, const std::shared_ptr<PumpStore> &store = TestStore::store());

    // Presses "下载" on the given port, lets deliver() make the pump talk, answers the boxes that
    // follow in order, and waits until the dialog is done: accepted and closed, or "下载" enabled
    // again after a failure. False if it is still busy after timeoutMs of the run's time.
    bool run(const QString &port, const QString &user, const std::function<void()> &deliver,
             const QList<QMessageBox::StandardButton> &answers, int timeoutMs = 30000);
    // Lets ms of the run's time pass.
    void wait(int ms);

    bool accepted() const { return dialog.result() == QDialog::Accepted && !dialog.isVisible(); }
    // The boxes of the last run.
    const MessageBoxSequence &boxes() const { return *m_boxes; }

    SteppedClock clock;
    Download dialog;
    DownloadForm form;

private:
    // The run's time: the session's clock, or the wall clock the dialog keeps.
    qint64 nowMs() const;

    Time m_time;
    std::unique_ptr<MessageBoxSequence> m_boxes;
};
