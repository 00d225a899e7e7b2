#include "copyfilechecker.h"
#include "fuzzentry.h"

#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Qt's SQL drivers are plugins, found through the application object.
    static int argc = 1;
    static char name[] = "copyfile_fuzzer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    abortOnViolation("copy file", checkCopyFile(QByteArrayView(data, qsizetype(size))));
    return 0;
}
