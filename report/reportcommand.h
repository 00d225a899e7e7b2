#pragma once

#include "databaseurl.h"
#include "rangerequest.h"

#include <QString>

// A report or export asked for on the command line, run without a window.
struct ReportRequest {
    QString bodyCode;
    QString pdfPath;   // write the report here, or
    QString csvFolder; // write the tables' CSV files into this folder, or
    QString xlsxPath;  // write the pump's workbook here
    bool overwrite = false;
    RangeRequest range; // the days the report's figures cover
    QString fhirPath;         // or the exchange formats of the range: a FHIR R4 Bundle here,
    QString nightscoutFolder; // the Nightscout files into this folder,
    QString tidepoolPath;     // the Tidepool data here
};


struct ReportOutcome {
    // How the run ended; the program turns it into its exit code.
    enum class End { Written, UnknownPump, UnusableDatabase, Unwritable };
    End end = End::Written;
    QString message; // for the user, empty on success
    QString summary; // of an exchange export: what it carried and what it left out
};

// Reads the pump from database, opened read-only, and writes the PDF, the CSV files or the
// workbook. Existing files are kept unless overwrite is set.
ReportOutcome runReportRequest(const DatabaseUrl &database, const ReportRequest &request);
