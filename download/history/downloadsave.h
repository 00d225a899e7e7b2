#pragma once

#include "downloadeddata.h"
#include "downloadlog.h"
#include "framekind.h"
#include "recordsnotstored.h"
#include "storedregistration.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

class PumpDatabase;

// What saving does with rows a pump already has.
enum class StoredPump {
    Absent,      // not found when asked: nothing to delete (if stored meanwhile, as KeepRecords)
    Overwrite,   // answer Yes: delete all seven tables' rows first
    KeepRecords, // answer No: replace the three per-pump rows, keep the old records and add the new ones
};

// Tables cleared before saving, in order.
QStringList tablesClearedFor(StoredPump mode);

// Row values in column order, each a bound value.
QVariantList parameterRow(const DownloadedData &data);
QVariantList basalRow(const DownloadedData &data);
// earlier: the pump's registration as stored before, if any. Its personal data stays, and its
// user name too when none was typed.
QVariantList registrationRow(const DownloadedData &data, const QString &userName, const QDateTime &now,
                             const std::optional<StoredRegistration> &earlier = std::nullopt);
QList<QVariantList> recordRows(const QString &bodyCode, const QList<PumpRecord> &records, bool alarm);

// One record kind of a download, with the table it is stored in.
struct RecordKind {
    QString table;
    QString label; // as the user reads it: 大剂量, 日总量, 装药排气, 报警
    QList<PumpRecord> records;
    bool alarm = false; // values stored as alarm names
};
QList<RecordKind> recordKinds(const DownloadedData &data);
// The tables of recordKinds(), in the same order.
QStringList recordTablesOf(const DownloadedData &data);


// What a save knows before it writes.
struct SaveContext {
    QString userName;
    QDateTime now;
    std::optional<StoredRegistration> earlierRegistration; // unset when the pump had none
    bool keepStoredRecords = false;   // then only records not stored yet are added
    bool keepSettings = false;        // then the per-pump rows stay as they are
};

// Writes the rows of one kind; other kinds write nothing. Runs inside the caller's transaction.
bool saveKind(PumpDatabase &db, const DownloadedData &data, FrameKind::Code kind, const SaveContext &context);

// The whole save in one transaction: the deletes for mode, every kind in save order, the operation
// log's line and, when given, the download's log row (its result set to the save's kind).
// keepSettings saves the records only: a download older than the stored one must not make its
// settings look current. userNote is the operation log's word on the user ("使用者：…"), by
// default the name saved. On failure nothing is changed and db.lastError() says why.
bool saveDownload(PumpDatabase &db, const DownloadedData &data, const QString &userName, StoredPump mode,
                  const QDateTime &now, const DownloadLog::Entry *download = nullptr, bool keepSettings = false,
                  const QString &userNote = {});
