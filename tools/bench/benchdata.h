#pragma once

#include "downloadeddata.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// Noise with the six frames of a pump spread through it; the noise never forms a frame header.
QByteArray noiseWithFrames(qsizetype size);

// A flood of false frame starts (headers of any length, frames whose checksum fails), as a line
// at the wrong baud rate or a misbehaving device gives, with the six frames at its end.
QByteArray headerFloodWithFrames(qsizetype size);

// A decoded download with the given number of records in all, spread over the four kinds.
DownloadedData downloadWithRecords(int records);

// Creates the seven tables in a new SQLite file at path through the program's own store.
void createPumpSchema(const QString &path);

// Stores the sample pump of seed 1 with that many records per kind through a connection of its
// own, closed again; its body code.
QString storedSamplePump(int recordsPerKind);

// The shared connection opens the working directory's file only when it is registered again.
void forgetSharedConnection();

// A new temporary working directory for the shared connection while it lives; the old one after.
class ScratchStore
{
public:
    ScratchStore();
    ~ScratchStore();

    QString filePath(const QString &name) const { return dir.filePath(name); }

private:
    QString old;
    QTemporaryDir dir;
};
