#pragma once

#include <QStringList>
#include <QtGlobal>

// What this test process uses, as the kernel counts it.
namespace ProcessUsage {

// Resident memory (VmRSS of /proc/self/status), in bytes.
qint64 residentBytes();
// The file descriptors open in this process, each as what it points to (/proc/self/fd).
QStringList openDescriptors();
// CPU time used by all threads of the process while the event loop runs for waitMs.
qint64 cpuMsWhileWaiting(int waitMs);

} // namespace ProcessUsage
