#pragma once

#include "messageboxanswer.h"

#include <QList>
#include <QTimer>

#include <memory>
#include <vector>

// Answers modal boxes one after another with the given buttons. A save shows its boxes back to
// back inside one call, so each answer is armed only once the box before it has been answered.
class MessageBoxSequence
{
public:
    explicit MessageBoxSequence(const QList<QMessageBox::StandardButton> &buttons);
    MessageBoxSequence(const MessageBoxSequence &) = delete;
    MessageBoxSequence &operator=(const MessageBoxSequence &) = delete;

    // How many boxes have been answered so far.
    int answered() const;
    const MessageBoxAnswer &at(int index) const { return *m_answers.at(size_t(index)); }

private:
    void armNext();

    QList<QMessageBox::StandardButton> m_buttons;
    std::vector<std::unique_ptr<MessageBoxAnswer>> m_answers;
    QTimer m_arming;
};
