#include "cutarming.h"

#include "delayedlink.h"

void CutArming::add(DelayedLink *link)
{
    m_links.append(link);
    connect(link, &DelayedLink::closed, this, [this, link] { m_links.removeOne(link); });
    connect(link, &DelayedLink::cutFired, this, &CutArming::onFired);
    connect(link, &DelayedLink::watchedBytes, this, &CutArming::passed);
    if (m_armed)
        link->watch(*m_armed);
}

void CutArming::arm(const QList<LinkCut> &cuts)
{
    clear();
    m_next = cuts;
    armNext();
}

void CutArming::armNext()
{
    if (m_next.isEmpty())
        return;
    m_armed = m_next.takeFirst();
    for (DelayedLink *link : std::as_const(m_links))
        link->watch(*m_armed);
    emit armed(m_armed->rule());
}

void CutArming::disarm()
{
    clear();
    emit disarmed();
}

void CutArming::clear()
{
    m_armed.reset();
    m_next.clear();
    for (DelayedLink *link : std::as_const(m_links))
        link->unwatch();
}

void CutArming::onFired()
{
    const QString rule = m_armed->rule();
    QList<LinkCut> next = m_next;
    clear();
    emit fired(rule);
    m_next = next;
    armNext();
}
