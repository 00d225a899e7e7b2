#include "accesschecker.h"
#include "fuzzentry.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    abortOnViolation("access file", checkAccessFile(QByteArrayView(data, qsizetype(size))));
    return 0;
}
