#include "eventloopgaps.h"

#include <algorithm>

namespace {
// Often enough that a gap a person would notice stands out.
constexpr int tickMs = 50;
} // namespace

EventLoopGaps::EventLoopGaps()
{
    m_tick.setInterval(tickMs);
    QObject::connect(&m_tick, &QTimer::timeout, [this] { m_longestMs = std::max(m_longestMs, m_sinceTick.restart()); });
    m_sinceTick.start();
    m_tick.start();
}
