#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class LegacySource;
class PumpDatabase;

// What the import of an older file would do with one of its pumps.
struct LegacyPump {
    enum class Status { New, Stored, Problem };
    QString bodyCode;
    QString userName;
    QString downloadTime;
    QList<int> records; // per table of LegacyPreview::recordTables()
    Status status = Status::New;
    QString problem; // why the pump is not imported, for the user

    int recordTotal() const;
};

// Every pump of an older file, found in one reading of its tables, before anything is written.
struct LegacyPreview {
    QList<LegacyPump> pumps; // in the order the file first names them
    QStringList notes;       // missing, refused and extra tables and columns

    static const QStringList &recordTables();
    // How many pumps have the status, and their records per record table.
    int count(LegacyPump::Status status) const;
    QList<int> recordTotals(LegacyPump::Status status) const;
    // The text of a status as the preview shows it.
    static QString statusText(LegacyPump::Status status);
};

// db, when given, tells the pumps that are stored already.
LegacyPreview previewLegacyFile(LegacySource &source, PumpDatabase *db);
