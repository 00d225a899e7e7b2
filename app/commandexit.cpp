#include "commandexit.h"

#include "exitcode.h"

namespace CommandExit {

int of(ReportOutcome::End end)
{
    switch (end) {
    case ReportOutcome::End::Written:
        return ExitCode::done;
    case ReportOutcome::End::UnknownPump:
        return ExitCode::unknownPump;
    case ReportOutcome::End::UnusableDatabase:
        return ExitCode::unusableDatabase;
    case ReportOutcome::End::Unwritable:
        return ExitCode::unwritable;
    }
    return ExitCode::unusableDatabase;
}

int of(ReplayCommandOutcome::End end)
{
    switch (end) {
    case ReplayCommandOutcome::End::Saved:
        return ExitCode::done;
    case ReplayCommandOutcome::End::Unreadable:
        return ExitCode::unreadable;
    case ReplayCommandOutcome::End::UnusableDatabase:
        return ExitCode::unusableDatabase;
    case ReplayCommandOutcome::End::Incomplete:
        return ExitCode::incomplete;
    case ReplayCommandOutcome::End::NeedsAnswer:
        return ExitCode::needsAnswer;
    case ReplayCommandOutcome::End::SaveFailed:
        return ExitCode::saveFailed;
    }
    return ExitCode::saveFailed;
}

int of(ImportCommandOutcome::End end)
{
    switch (end) {
    case ImportCommandOutcome::End::Imported:
        return ExitCode::done;
    case ImportCommandOutcome::End::Unreadable:
        return ExitCode::unreadable;
    case ImportCommandOutcome::End::UnusableDatabase:
        return ExitCode::unusableDatabase;
    case ImportCommandOutcome::End::SaveFailed:
        return ExitCode::saveFailed;
    case ImportCommandOutcome::End::ContentRefused:
        return ExitCode::contentRefused;
    }
    return ExitCode::saveFailed;
}

} // namespace CommandExit
