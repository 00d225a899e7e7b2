#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

class PumpDatabase;

// A pump's one-row tables as they are stored, every column by position (ParameterColumn,
// BasalColumn); a position a table made elsewhere lacks reads as an empty value. False when the
// read fails; *row is then unset, and nothing may be taken for "no row".
bool readStoredParameters(PumpDatabase &db, const QString &bodyCode, std::optional<QVariantList> *row);
bool readStoredBasalRates(PumpDatabase &db, const QString &bodyCode, std::optional<QVariantList> *row);
