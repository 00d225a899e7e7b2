#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Checker inputs built from the encoder's frames: whole and split streams, noise, damage.
struct ScanSeed {
    QString name;
    QByteArray input;  // in the checker's layout
    int kinds;         // how many kinds a correct scan decodes from it
};

QList<ScanSeed> scanSeeds();
