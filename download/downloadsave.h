#pragma once

#include "downloadeddata.h"
#include "framekind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

class PumpDatabase;

// What saving does with rows a pump already has.
enum class StoredPump {
    Absent,      // not found when asked: nothing to delete (if stored meanwhile, as KeepRecords)
    Overwrite,   // answer Yes: delete all seven tables' rows first
    KeepRecords, // answer No: replace the three per-pump rows, keep the old records
};

// Tables cleared before saving, in order.
QStringList tablesClearedFor(StoredPump mode);

// Row values in column order, each a bound value.
QVariantList parameterRow(const DownloadedData &data);
QVariantList basalRow(const DownloadedData &data);
QVariantList registrationRow(const DownloadedData &data, const QString &userName, const QDateTime &now);
QList<QVariantList> recordRows(const QString &bodyCode, const QList<PumpRecord> &records, bool alarm);

// Does the pump have a parameters row? A failing query counts as no.
bool pumpIsStored(PumpDatabase &db, const QString &bodyCode);

// Writes the rows of one kind; other kinds write nothing. Runs inside the caller's transaction.
bool saveKind(PumpDatabase &db, const DownloadedData &data, FrameKind::Code kind, const QString &userName,
              const QDateTime &now);

// The whole save in one transaction: the deletes for mode, then every kind in save order.
// On failure nothing is changed and db.lastError() says why.
bool saveDownload(PumpDatabase &db, const DownloadedData &data, const QString &userName, StoredPump mode,
                  const QDateTime &now);
