#pragma once

#include "downloadlog.h"
#include "recordtime.h"

#include <QList>
#include <QString>
#include <QStringList>

class PumpDatabase;

// One stored table's rows for one pump, every value as the text that is stored.
struct StoredTable {
    QString name;
    QStringList columns;
    QList<QStringList> rows;
};

// Everything stored for one pump, as read for a report or an export.
struct PumpRecords {
    QString bodyCode;
    StoredTable parameters;
    StoredTable basalRates;
    StoredTable registration;
    StoredTable bolusRecords;
    StoredTable dailyTotalRecords;
    StoredTable primingRecords;
    StoredTable alarmRecords;
    // The log rows of its newest saved downloads, with their bytes, for the visits side by side;
    // when the log cannot be read, the rest of the report still can, and downloadsUnread says why.
    QList<DownloadLog::Entry> savedDownloads;
    QString downloadsUnread;

    // The seven tables in the order of PumpTables::all().
    QList<const StoredTable *> tables() const;
    // The four record tables in the order they are printed.
    QList<const StoredTable *> recordTables() const;

    // The text in a column of a one-row table; empty when the pump has no row there. Of several
    // registration rows the newest download's comes first, as read.
    static QString cell(const StoredTable &table, int column);
    // The latest a record can be dated: the end of the newest download's day, or the pump's own
    // clock at that download when it is later (this year without a download). A record dated
    // later is garbled, and counts nowhere.
    RecordTime::Latest latestYear() const;
};

enum class ReadResult { Found, UnknownPump, DatabaseError };
// Whether a read takes the records and saved downloads too, or leaves the record tables named but
// empty, for a writer that reads them itself one table at a time (RecordSource).
enum class RecordsRead { All, None };

// Reads a pump's rows from the seven tables, columns by name, the records by date and time.
// A pump is known by its parameters row, as in the main window's selector. On DatabaseError,
// error says why.
ReadResult readPumpRecords(PumpDatabase &db, const QString &bodyCode, PumpRecords *data, QString *error,
                              RecordsRead records = RecordsRead::All);
