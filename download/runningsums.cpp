/*
 * Answers byte-sum queries over ranges of m_data by subtracting two cumulative sums, which are
 * extended on demand and kept between calls.
 */
#include "runningsums.h"

quint32 RunningSums::between(qsizetype from, qsizetype to)
{
    const qsizetype covered = m_base + qsizetype(m_sums.size()) - 1;
    // An empty m_sums makes covered m_base - 1, so the first call starts here too.
    if (from < m_base || from > covered) {
        m_base = from;
        m_sums.assign(1, 0);
    }
    while (m_base + qsizetype(m_sums.size()) - 1 < to) {
        const qsizetype next = m_base + qsizetype(m_sums.size()) - 1;
        m_sums.push_back(m_sums.back() + quint8(m_data[next]));
    }
    return m_sums[size_t(to - m_base)] - m_sums[size_t(from - m_base)];
}
