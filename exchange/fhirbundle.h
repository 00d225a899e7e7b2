#pragma once

#include "exchangerecords.h"
#include "exchangesummary.h"

#include <QJsonObject>

struct PumpRecords;

// An HL7 FHIR R4 Bundle of type collection: the pump's user, the pump and its settings, one
// MedicationAdministration per bolus and one Observation per daily total, priming and alarm.
namespace FhirBundle {
// The code system of this program's own Observation and Device property codes.
inline const QString localCodes = QStringLiteral("urn:pumpdownload:code");
inline const QString ucum = QStringLiteral("http://unitsofmeasure.org");
inline const QString insulinUnit = QStringLiteral("[iU]");
inline const QString mdcSystem = QStringLiteral("urn:iso:std:iso:11073:10101");
inline const QString mdcInsulinPump = QStringLiteral("528403");

QJsonObject bundle(const PumpRecords &data, const ExchangeRecords &records, ExchangeSummary *summary);
} // namespace FhirBundle
