#pragma once

#include "importcommand.h"
#include "replaycommand.h"
#include "reportcommand.h"

// The exit code of each way a mode's run below the program can end (exitcode.h).
namespace CommandExit {

int of(ReportOutcome::End end);
int of(ReplayCommandOutcome::End end);
int of(ImportCommandOutcome::End end);

} // namespace CommandExit
