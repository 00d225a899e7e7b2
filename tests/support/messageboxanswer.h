#pragma once

#include <QMessageBox>
#include <QString>

// Answers the next modal message box that appears: records its title and text, then presses
// the given button. Polls until a box shows up (at most timeoutMs). Use before the call that
// shows the box.
class MessageBoxAnswer
{
public:
    explicit MessageBoxAnswer(QMessageBox::StandardButton button, int timeoutMs = 20000);
    // Stops waiting, so a later box is left to a later answer.
    ~MessageBoxAnswer();

    bool seen() const { return m_state->seen; }
    QString title() const { return m_state->title; }
    QString text() const { return m_state->text; }
    QMessageBox::Icon icon() const { return m_state->icon; }
    // The button Enter would have pressed; NoButton when the box named none.
    QMessageBox::StandardButton defaultButton() const { return m_state->defaultButton; }

private:
    struct State {
        bool seen = false;
        bool cancelled = false;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    std::shared_ptr<State> m_state;
};
