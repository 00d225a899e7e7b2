#pragma once

// The process's resident set size in MiB, from /proc/self/status; 0 where it cannot be read.
double residentMiB();
// The largest resident set size the process has had so far, in MiB; 0 where it cannot be read.
double peakResidentMiB();

#include <QString>
#include <QStringList>

// A program run to its end as a child process, and its own peak resident size.
struct ChildRun {
    int exitCode = -1; // -1 when it could not be started or did not exit normally
    double peakResidentMiB = 0;
};
// Runs program through a copy of this benchmark started as `pumpbench --measure-child PROGRAM ARGS`.
ChildRun runChild(const QString &program, const QStringList &arguments);
inline constexpr char measureChildOption[] = "--measure-child";
// That copy's work, before anything else: runs argv (the program and its arguments) and prints its
// peak resident size in KiB; its exit code is the program's.
int runMeasuredChild(char **argv);
