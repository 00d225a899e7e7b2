#include "scanchecker.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// libFuzzer entry: any broken invariant aborts, so the input is kept as a finding.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ScanReport report = checkScan(QByteArrayView(data, qsizetype(size)));
    if (!report.violation.isEmpty()) {
        std::fprintf(stderr, "scan invariant broken: %s\n", qPrintable(report.violation));
        std::abort();
    }
    return 0;
}
