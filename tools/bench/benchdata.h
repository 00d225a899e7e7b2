#pragma once

#include "downloadeddata.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class PumpStore;

// Noise with the six frames of a pump spread through it; the noise never forms a frame header.
QByteArray noiseWithFrames(qsizetype size);

// A flood of false frame starts (headers of any length, frames whose checksum fails), as a line
// at the wrong baud rate or a misbehaving device gives, with the six frames at its end.
QByteArray headerFloodWithFrames(qsizetype size);

// A decoded download with the given number of records in all, spread over the four kinds.
DownloadedData downloadWithRecords(int records);

// Creates the seven tables in a new SQLite file at path through the program's own store.
void createPumpSchema(const QString &path);

// Stores the sample pump of seed 1 with that many records per kind into store, through a handle
// of its own, closed again; its body code.
QString storedSamplePump(const std::shared_ptr<PumpStore> &store, int recordsPerKind);

// The shared connection opens the working directory's file only when it is registered again.
void forgetSharedConnection();

// A store of the working directory's db.mdb, its shared connection registered anew.
std::shared_ptr<PumpStore> freshStore();

// A new temporary working directory for the shared connection while it lives, and a store of
// its db.mdb; the old directory after.
class ScratchStore
{
public:
    ScratchStore();
    ~ScratchStore();

    QString filePath(const QString &name) const { return dir.filePath(name); }
    const std::shared_ptr<PumpStore> &store() const { return m_store; }

private:
    QString old;
    QTemporaryDir dir;
    std::shared_ptr<PumpStore> m_store;
};
