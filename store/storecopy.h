#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class PumpDatabase;

// Copies a workstation's database file into the store db is configured for (the clinic's server):
// every pump absent there, with its rows of the seven tables and of the two log tables, one
// transaction per pump. A pump already there is left as it is. The file's columns and values are
// checked first: a file with columns the program does not know is refused whole, a pump with a
// value the program would never have written is left out and named. Log rows are copied only when no
// row with the same time, workstation and contents is there yet, so a second run adds nothing,
// also for downloads that never decoded a body code.
namespace StoreCopy {

struct TableCount {
    QString table;
    int copied = 0;
    int found = 0; // how many of the copied rows the store holds afterwards
};

struct Outcome {
    bool ok = false;
    QString error;               // Chinese, for the user; set when ok is false
    QStringList copiedPumps;
    QStringList pumpsAlreadyThere;
    QStringList refused;         // what was not copied because the file held what the program never writes
    int logRowsOfStoredPumps = 0; // log rows of codes the store holds as pumps, left out
    QList<TableCount> tables;    // the seven pump tables, then 下载记录 and 操作日志
    bool counted = false;        // the store was counted after the copy
    bool countsMatch() const;
};

Outcome copyFile(const QString &sourceFile, PumpDatabase &target);

// The lines printed for the outcome, in Chinese.
QStringList describe(const Outcome &outcome);

} // namespace StoreCopy
