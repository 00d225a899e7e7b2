#pragma once

// The process's resident set size in MiB, from /proc/self/status; 0 where it cannot be read.
double residentMiB();
