#pragma once

#include <QtGlobal>

// What this test process uses, as the kernel counts it.
namespace ProcessUsage {

// Resident memory (VmRSS of /proc/self/status), in bytes.
qint64 residentBytes();
// CPU time used by all threads of the process while the event loop runs for waitMs.
qint64 cpuMsWhileWaiting(int waitMs);

} // namespace ProcessUsage
