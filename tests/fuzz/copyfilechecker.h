#pragma once

#include "fuzzseed.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

// Reads arbitrary bytes as a workstation's database file to be copied: one of the nine tables,
// with some of its columns (or one it does not have), declared types, and rows whose values are of
// any storage class and length, written into an SQLite file. Then the copy's reader checks:
// - a refused file names a table and a column;
// - every body code of an accepted file reads either into exactly the rows the file holds for it,
//   in order, each value as the program stores it, or is refused naming the table, the column
//   and the code;
// - nothing else (a read failure, a crash) happens.
QString checkCopyFile(QByteArrayView input);

// Files as the program writes them, and one of each kind the reader refuses.
QList<FuzzSeed> copyFileSeeds();
