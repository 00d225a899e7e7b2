/*
 * Feeds each libFuzzer input to checkRows and aborts on a violation.
 */
#include "fuzzentry.h"
#include "rowchecker.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnViolation("rows", checkRows(QByteArrayView(data, qsizetype(size))));
    return 0;
}
