#include "openchange.h"

bool OpenChange::isOpen() const
{
    return m_open;
}

void OpenChange::begin()
{
    m_open = true;
    m_failure.clear();
}

void OpenChange::end()
{
    m_open = false;
    m_failure.clear();
}

void OpenChange::noteFailure(const QString &error)
{
    if (m_open && m_failure.isEmpty())
        m_failure = error;
}

QString OpenChange::failure() const
{
    return m_failure;
}
