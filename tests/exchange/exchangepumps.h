#pragma once

#include "pumprecords.h"

#include <QDateTime>
#include <QList>
#include <QString>

class PumpDatabase;

// The pumps every exchange test exports, stored through the program's own download save.
struct ExchangePump {
    QString name;
    QString bodyCode;
    QDateTime lastSaved; // the workstation's clock at its newest download
};

namespace ExchangePumps {
// The pump's clock runs this far ahead of the workstation's at the history pump's downloads.
inline constexpr int pumpFastSeconds = 7 * 60;
// Boluses a day of the history pump, for its figures.
inline constexpr int bolusesPerDay = 3;

// "history": an early record of 2012, two weeks of March 2025 with three boluses a day, a daily
// total, fills every third day, alarms of every code, records with invalid dates and two identical
// boluses; a second download answered 否 adds six more days. Each download keeps its log row.
// "unregistered": one download without a log row (saved before zones were kept), its registration
// removed.
QList<ExchangePump> store(PumpDatabase &db);
// The same into the store the test's TestStore set up, through a connection of its own.
QList<ExchangePump> store();
PumpRecords read(PumpDatabase &db, const QString &bodyCode);
// Stores them and reads the history pump back.
PumpRecords readHistory();
} // namespace ExchangePumps
