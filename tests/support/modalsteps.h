#pragma once

#include <QApplication>
#include <QWidget>

#include <functional>
#include <memory>

namespace ModalSteps {

// Whether the expected window came and its steps ran.
struct Outcome {
    bool ran = false;
};

// Runs a person's steps on the next modal window that is a T, once it is shown, from inside its
// event loop (the call that opens it blocks until it closes). Arm it before that call. Should no
// such window come within timeoutMs, whatever modal window is open is rejected instead, so the
// test fails rather than hangs.
std::shared_ptr<Outcome> whenShown(const std::function<bool(QWidget *)> &isIt,
                                   const std::function<void(QWidget *)> &steps, int timeoutMs);

template<typename T>
std::shared_ptr<Outcome> whenShown(const std::function<void(T *)> &steps, int timeoutMs = 30000)
{
    return whenShown([](QWidget *w) { return qobject_cast<T *>(w) != nullptr; },
                     [steps](QWidget *w) { steps(qobject_cast<T *>(w)); }, timeoutMs);
}

} // namespace ModalSteps
