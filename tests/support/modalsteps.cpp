/*
 * Watches for a modal window with single-shot timers, which still fire while the call that opened
 * the window blocks in its event loop. The first visible, exposed window that satisfies isIt gets
 * the steps, once, and the polling ends. The caller reads the result from the shared Outcome,
 * which the poll co-owns.
 */
#include "modalsteps.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

namespace ModalSteps {

std::shared_ptr<Outcome> whenShown(const std::function<bool(QWidget *)> &isIt,
                                   const std::function<void(QWidget *)> &steps, int timeoutMs)
{
    auto outcome = std::make_shared<Outcome>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Each pending single-shot keeps the poll alive; the poll itself holds only a weak reference.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = poll;
    *poll = [=] {
        QWidget *modal = QApplication::activeModalWidget();
        // The exposure wait comes last because it processes events while it waits, so it is spent
        // only on a matching window.
        if (modal && modal->isVisible() && isIt(modal) && QTest::qWaitForWindowExposed(modal)) {
            outcome->ran = true;
            steps(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            qWarning("the expected window did not come within %d ms", timeoutMs);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            return;
        }
        if (auto again = weak.lock())
            QTimer::singleShot(20, [again] { (*again)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
    return outcome;
}

} // namespace ModalSteps
