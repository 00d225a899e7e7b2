#pragma once

#include "pumprecords.h"
#include "rangerequest.h"

#include <QDateTime>
#include <QString>

// Writes the report of a pump as a PDF file, whole or not at all; false with a reason for the user.
bool writeReportPdf(const QString &path, const PumpRecords &data, const QDateTime &printedAt, QString *error,
                    const RangeRequest &range = {});
