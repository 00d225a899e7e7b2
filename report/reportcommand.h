#pragma once

#include <QString>

// A report or export asked for on the command line, run without a window.
struct ReportRequest {
    QString bodyCode;
    QString pdfPath;   // write the report here, or
    QString csvFolder; // write the tables' CSV files into this folder
    bool overwrite = false;
};

// Exit codes of the command line.
namespace ReportExit {
inline constexpr int done = 0;
inline constexpr int usage = 1;
inline constexpr int unknownPump = 2;
inline constexpr int unusableDatabase = 3;
inline constexpr int unwritable = 4;
} // namespace ReportExit

struct ReportOutcome {
    int exitCode = ReportExit::done;
    QString message; // for the user, empty on success
};

// Reads the pump from db.mdb in the working directory and writes the PDF or the CSV files.
// Existing files are kept unless overwrite is set.
ReportOutcome runReportRequest(const ReportRequest &request);
