#include "chosenpump.h"

void ChosenPump::choose(const QString &bodyCode)
{
    if (bodyCode == m_bodyCode)
        return;
    m_bodyCode = bodyCode;
    emit changed(m_bodyCode);
}
