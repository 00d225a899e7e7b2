#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A broken invariant aborts, so that libFuzzer keeps the input as a finding.
inline void abortOnViolation(const char *target, const QString &violation)
{
    if (violation.isEmpty())
        return;
    std::fprintf(stderr, "%s invariant broken: %s\n", target, qPrintable(violation));
    std::abort();
}
