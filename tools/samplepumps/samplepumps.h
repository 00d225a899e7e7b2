#pragma once

#include "downloadeddata.h"
#include "downloadlog.h"
#include "pumpencoder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class PumpDatabase;
class PumpStore;

// The download the dialog would hold after receiving the pump's six frames;
// ok, when given, tells whether every frame decoded.
DownloadedData decodedDownload(const SimPump &pump, bool *ok = nullptr);

// Stores the pump the way a download does: the encoder's six frames are decoded and saved by the
// program's own save path for userName at savedAt, replacing the pump if it is already stored;
// with logRow, that download's log row is written with it. Returns its body code, or an empty
// text on failure (db.lastError() says why).
QString storeSamplePump(PumpDatabase &db, const SimPump &pump, const QString &userName,
                        const QDateTime &savedAt = QDateTime::currentDateTime(),
                        const DownloadLog::Entry *logRow = nullptr);
// The realistic pump of that seed (PumpEncoder::samplePump), stored for the user 用户<seed>.
QString storeSamplePump(PumpDatabase &db, int seed, int recordsPerKind = 30);
// The pumps of seeds 1 to count, their body codes in seed order; empty when any save failed.
QStringList storeSamplePumps(PumpDatabase &db, int count, int recordsPerKind = 30);

// The store of the database PUMP_DATABASE names (./db.mdb when unset), as the load generators
// take it; null, with the reason on the error output, for a refused URL.
std::shared_ptr<PumpStore> storeFromEnvironment();
