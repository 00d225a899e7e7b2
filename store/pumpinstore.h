#pragma once

#include "storedregistration.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class PumpDatabase;

// What the store holds of one pump, read in one go so that a download decides from one reading
// whether the pump is stored, whose it is, whether its stored settings are newer and what each
// answer to the overwrite question would do to its records.
struct PumpInStore {
    bool stored = false;                            // see pumpstored.h
    std::optional<StoredRegistration> registration; // the newest
    std::optional<QString> systemTime;              // the pump's clock in its parameters row
    QHash<QString, QList<QVariantList>> records;    // by record table, in record order
};

// Reads the pump's rows of the tables named in recordTables. False when a read fails; *pump is
// then not to be trusted, and db.lastError() says why.
bool readPumpInStore(PumpDatabase &db, const QString &bodyCode, const QStringList &recordTables, PumpInStore *pump);
