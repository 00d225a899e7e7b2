#pragma once

#include "exchangesummary.h"

#include <QString>
#include <QStringList>

struct PumpRecords;
struct RangeRequest;

// The three exports as files, each written whole or not at all.
namespace ExchangeFiles {
enum class Format { Fhir, Nightscout, Tidepool };

// The files an export writes to target: the file itself, or the two files inside the folder.
QStringList paths(Format format, const QString &target);
QStringList existingFiles(Format format, const QString &target);
// Writes the export of the pump's range; summary says what it carried and left out. Stops at the
// first failure with a reason for the user.
bool write(Format format, const QString &target, const PumpRecords &data, const RangeRequest &range,
           ExchangeSummary *summary, QString *error);
} // namespace ExchangeFiles
