/*
 * Polls every 10 ms until the newest answer has been seen, then arms the next one, so at most one
 * unanswered box is awaited.
 */
#include "messageboxsequence.h"

MessageBoxSequence::MessageBoxSequence(const QList<QMessageBox::StandardButton> &buttons) : m_buttons(buttons)
{
    m_arming.setInterval(10);
    QObject::connect(&m_arming, &QTimer::timeout, [this] { armNext(); });
    armNext();
}

int MessageBoxSequence::answered() const
{
    int count = 0;
    for (const auto &answer : m_answers)
        count += answer->seen() ? 1 : 0;
    return count;
}

void MessageBoxSequence::armNext()
{
    if (!m_answers.empty() && !m_answers.back()->seen())
        return;
    // The last answer has been seen and no button is left, so polling ends; an empty button list
    // stops here at once.
    if (m_answers.size() == size_t(m_buttons.size())) {
        m_arming.stop();
        return;
    }
    // A box may come only after a whole download, so each answer waits generously.
    m_answers.push_back(std::make_unique<MessageBoxAnswer>(m_buttons.at(qsizetype(m_answers.size())), 60000));
    m_arming.start();
}
