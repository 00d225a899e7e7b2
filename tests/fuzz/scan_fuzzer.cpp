/*
 * Feeds each libFuzzer input to checkScan and aborts on a violation.
 */
#include "fuzzentry.h"
#include "scanchecker.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnViolation("scan", checkScan(QByteArrayView(data, qsizetype(size))).violation);
    return 0;
}
