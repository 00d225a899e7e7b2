#include "runningsums.h"

quint32 RunningSums::between(qsizetype from, qsizetype to)
{
    const qsizetype covered = m_base + qsizetype(m_sums.size()) - 1;
    if (m_sums.empty() || from < m_base || from > covered) {
        m_base = from;
        m_sums.assign(1, 0);
    }
    const qsizetype end = m_base + qsizetype(m_sums.size()) - 1;
    if (to > end) {
        // One tight pass over the new bytes: this runs for every byte a flood of headers covers.
        const size_t first = m_sums.size();
        m_sums.resize(size_t(to - m_base) + 1);
        quint32 sum = m_sums[first - 1];
        const auto *byte = reinterpret_cast<const unsigned char *>(m_data) + end;
        quint32 *out = m_sums.data() + first;
        quint32 *const last = m_sums.data() + m_sums.size();
        while (out != last) {
            sum += *byte++;
            *out++ = sum;
        }
    }
    return m_sums[size_t(to - m_base)] - m_sums[size_t(from - m_base)];
}
