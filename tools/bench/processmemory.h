#pragma once

// The process's resident set size in MiB, from /proc/self/status; 0 where it cannot be read.
double residentMiB();
// The largest resident set size the process has had so far, in MiB; 0 where it cannot be read.
double peakResidentMiB();
