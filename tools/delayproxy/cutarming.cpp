#include "cutarming.h"

#include "delayedlink.h"

void CutArming::add(DelayedLink *link)
{
    m_links.append(link);
    connect(link, &DelayedLink::closed, this, [this, link] { m_links.removeOne(link); });
    connect(link, &DelayedLink::cutFired, this, &CutArming::onFired);
    if (m_armed)
        link->watch(*m_armed);
}

void CutArming::arm(const LinkCut &cut)
{
    m_armed = cut;
    for (DelayedLink *link : std::as_const(m_links))
        link->watch(cut);
    emit armed(cut.rule());
}

void CutArming::disarm()
{
    clear();
    emit disarmed();
}

void CutArming::clear()
{
    m_armed.reset();
    for (DelayedLink *link : std::as_const(m_links))
        link->unwatch();
}

void CutArming::onFired()
{
    const QString rule = m_armed->rule();
    clear();
    emit fired(rule);
}
