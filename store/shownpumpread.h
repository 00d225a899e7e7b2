#pragma once

#include "downloadlog.h"
#include "recordrows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class PumpDatabase;

// What the record viewer shows of one pump, each part as it is read alone: the record tables as
// readRecordRows() gives them (empty when their read failed), the parameters' and the basal
// rates' rows as readStoredParameters() and readStoredBasalRates(), and the newest saved
// downloads, each with whether it could be read.
struct ShownPumpRows {
    QHash<QString, RecordRows> records;
    bool parametersRead = false;
    std::optional<QVariantList> parameters;
    bool basalRatesRead = false;
    std::optional<QVariantList> basalRates;
    bool downloadsRead = false;
    QList<DownloadLog::Entry> savedDownloads;
    QString downloadsError;
};

// Reads all of it for recordTables and at most savedDownloads downloads: on a server in one round
// trip; should that read fail, part by part, so that each part fails or not as it would alone.
void readShownPump(PumpDatabase &db, const QString &bodyCode, const QStringList &recordTables, int savedDownloads,
                   ShownPumpRows *rows);
