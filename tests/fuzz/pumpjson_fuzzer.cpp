/*
 * Feeds each libFuzzer input to checkPumpJson and aborts on a violation.
 */
#include "fuzzentry.h"
#include "pumpjsonchecker.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnViolation("pump file", checkPumpJson(QByteArrayView(data, qsizetype(size))));
    return 0;
}
