#include "messageboxanswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>

MessageBoxAnswer::MessageBoxAnswer(QMessageBox::StandardButton button, int timeoutMs)
    : m_state(std::make_shared<State>())
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto state = m_state;
    // Each pending single-shot keeps the poll alive; the poll itself holds only a weak reference.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = poll;
    *poll = [state, button, clock, timeoutMs, weak] {
        if (state->cancelled)
            return;
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            state->seen = true;
            state->title = box->windowTitle();
            state->text = box->text();
            state->icon = box->icon();
            if (QPushButton *preset = box->defaultButton())
                state->defaultButton = box->standardButton(preset);
            if (QAbstractButton *target = box->button(button))
                target->click();
            else
                box->reject();
            return;
        }
        if (clock->elapsed() > timeoutMs)
            return;
        if (auto again = weak.lock())
            QTimer::singleShot(20, [again] { (*again)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

MessageBoxAnswer::~MessageBoxAnswer()
{
    m_state->cancelled = true;
}
