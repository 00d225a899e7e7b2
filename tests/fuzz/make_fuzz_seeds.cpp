/*
 * Writes five seed lists to disk, one folder for each list and one file for each seed. main pairs
 * the folders with the lists by argument order and leaves the writing to writeSeeds. The exit code
 * is 0 on success, 1 when a folder or file could not be written and 2 for a wrong argument count.
 */
#include "copyfilechecker.h"
#include "inputseeds.h"
#include "pumpseeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool writeSeeds(const QString &folder, const QList<FuzzSeed> &seeds)
{
    const QDir dir(folder);
    // Makes the folder itself with any missing parents, and succeeds if it is already there.
    if (!dir.mkpath(QStringLiteral(".")))
        return false;
    for (const FuzzSeed &seed : seeds) {
        QFile file(dir.filePath(seed.name));
        // WriteOnly empties a file left by an earlier run, but files of seeds since renamed stay
        // in the folder.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.input) != seed.input.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return false;
        }
    }
    return true;
}

} // namespace

// Writes the row, pump file, database URL, capture and copy-file fuzzers' seeds into the folders given.
int main(int argc, char **argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <rows folder> <pump file folder> <URL folder> <capture folder> <copy-file folder>\n",
                     argv[0]);
        return 2;
    }
    // The first folder that fails ends the chain, so the later ones are not written.
    return writeSeeds(QString::fromLocal8Bit(argv[1]), rowSeeds())
                   && writeSeeds(QString::fromLocal8Bit(argv[2]), pumpFileSeeds())
                   && writeSeeds(QString::fromLocal8Bit(argv[3]), urlSeeds())
                   && writeSeeds(QString::fromLocal8Bit(argv[4]), captureSeeds())
                   && writeSeeds(QString::fromLocal8Bit(argv[5]), copyFileSeeds())
               ? 0
               : 1;
}
