#pragma once

#include "pumpencoder.h"

#include <QByteArray>
#include <QList>

// What the simulator sends and how it garbles it. Kinds are frame kind bytes (0xFA, 0xF1, ...).
struct StreamOptions {
    QByteArray order = QByteArray(reinterpret_cast<const char *>(PumpEncoder::kinds.data()),
                                  qsizetype(PumpEncoder::kinds.size()));
    int noiseBytes = 0;      // random bytes before each frame
    QByteArray corruptKinds; // each preceded by a copy whose checksum fails
    QByteArray repeatKinds;  // each sent again right after, with a different body and a good checksum
    quint32 seed = 1;        // for the noise
};

// The bytes of one download as the simulator puts them on the line.
QByteArray pumpStream(const SimPump &pump, const StreamOptions &options);

// The same bytes in order, cut into writes of at most size bytes.
QList<QByteArray> evenPieces(const QByteArray &bytes, int size);
// The same bytes in order, cut into writes of 1 to 13 bytes whose ends fall at odd places
// inside frames, headers and checksums.
QList<QByteArray> oddPieces(const QByteArray &bytes, quint32 seed);
