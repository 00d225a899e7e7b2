#pragma once

#include "pumpencoder.h"

#include <QByteArray>
#include <QRandomGenerator>

// One download of a soak: what the pump sends and whether the cable is pulled on the way.
struct SoakDownload {
    SimPump pump;
    QByteArray bytes;       // the pump's six frames with random noise before, between and after
    qsizetype pullAt = -1;  // the line is closed after this many bytes, inside a frame; -1: never
    int framesBeforePull = 0; // whole frames sent before the pull
};

// Download number index of a soak, drawn from random: a pump of its own (its body code follows
// from index), up to 40 records per kind, noise of up to 32 bytes in each gap, and about one in
// ten pulled in the middle of a frame.
SoakDownload soakDownload(QRandomGenerator &random, int index);
