#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class PumpDatabase;

// One pump's rows of an older file, in the program's column order and stored forms.
struct LegacyPumpRows {
    QString bodyCode;
    QString userName;
    QVariantList parameters;   // empty when the file has none
    QVariantList basalRates;   // empty when the file has none
    QVariantList registration; // empty when the file has none
    QList<QList<QVariantList>> records; // per LegacyPreview::recordTables()
};

struct LegacySaved {
    enum class Result { Added, Merged, Unchanged, Failed };
    Result result = Result::Failed;
    QList<int> recordsAdded; // per LegacyPreview::recordTables()
    QString error;           // when failed, for the user
};

// Saves one pump in its own change, as a download answered 否 would: a pump not stored yet gets
// every row; a stored one only the records the store lacks, and the registration only when it has
// none. Nothing is replaced or deleted. A change gets an operation log line naming fileName; a
// pump with nothing new is left untouched.
LegacySaved saveLegacyPump(PumpDatabase &db, const LegacyPumpRows &rows, const QString &fileName);
