/*
 * Passes libFuzzer's bytes to checkDatabaseUrl and its verdict to abortOnViolation.
 */
#include "fuzzentry.h"
#include "urlchecker.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnViolation("database URL", checkDatabaseUrl(QByteArrayView(data, qsizetype(size))));
    return 0;
}
