#pragma once

#include <QByteArrayView>
#include <QString>

// Reads arbitrary bytes as an older program's Access file, as the import does, and checks:
// - a refused file says why;
// - every pump of an opened file is importable (a real body code) or refused with a reason;
// - reading the tables again gives each pump the records the preview counted, every row as wide
//   as the program's table, every record number a whole number for the pumps imported;
// - nothing else (a crash, a hang) happens.
// Empty when all holds, otherwise what broke.
QString checkAccessFile(QByteArrayView input);
