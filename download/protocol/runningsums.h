#pragma once

#include <QtGlobal>

#include <vector>

// Byte sums over a window of a buffer, extended only forward. Queries come at rising start
// positions; a query past the window restarts it there, so all queries of one pass over the
// buffer cost O(buffer size) together, and bytes before the first query are never summed.
class RunningSums
{
public:
    explicit RunningSums(const char *data) : m_data(data) {}

    // Sum of bytes [from, to) modulo 2^32; from never falls below an earlier query's from.
    quint32 between(qsizetype from, qsizetype to);

private:
    const char *m_data;
    qsizetype m_base = 0;
    // m_sums[i] = sum of [m_base, m_base + i); empty until the first query, so a pass without
    // candidates allocates nothing.
    std::vector<quint32> m_sums;
};
