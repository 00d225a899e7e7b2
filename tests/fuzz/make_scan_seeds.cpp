#include "scanseeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

// Writes the seed inputs into the folder given, one file each, for the fuzzer to start from.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral(".")))
        return 1;
    for (const ScanSeed &seed : scanSeeds()) {
        QFile file(dir.filePath(QString(seed.name).replace(' ', '-')));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.input) != seed.input.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
