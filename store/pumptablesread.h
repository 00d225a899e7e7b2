#pragma once

#include "downloadlog.h"
#include "pumptables.h"

#include <QList>
#include <QString>
#include <QStringList>

class PumpDatabase;

// What a reader of one pump's data asks of the store at once: on a server one round trip.
struct PumpTablesQuestion {
    QString bodyCode;
    // Of the seven tables, in the order wanted.
    QList<PumpTables::Table> tables;
    // The newest saved downloads wanted from the download log; 0 for none.
    int savedDownloads = 0;
};

struct PumpTablesAnswer {
    // Whether the pump is stored (see pumpStored()).
    bool stored = false;
    // Each asked table's rows as forEachPumpRow() gives them, in the order asked.
    QList<QList<QStringList>> tables;
    QList<DownloadLog::Entry> savedDownloads;
    // When the log could not be read, why; the rest was read all the same.
    QString downloadsUnread;
};

// On a server all in one round trip; on a file one after another. False when the pump or its
// tables could not be read, error saying why.
bool readPumpTables(PumpDatabase &db, const PumpTablesQuestion &question, PumpTablesAnswer *answer, QString *error);
