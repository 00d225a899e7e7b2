#pragma once

#include "simstream.h"

#include <QString>
#include <QStringList>

// Everything the command line chooses.
struct SimSettings {
    QString device;   // empty: create a pseudo-terminal
    QString link;     // pseudo-terminal only: also reachable under this path
    QString pumpFile; // empty: the built-in sample pump
    QString captureFile; // the bytes to send as they are, instead of a pump
    bool printSample = false;
    bool clockNow = false; // the pump's clock set to the current time, also for a pump file
    int records = 30;
    bool fast = false;
    bool split = false;
    int waitSeconds = 0; // for a reader to open the pseudo-terminal; 0 means no limit
    int lingerSeconds = 5;
    StreamOptions stream;
};

// Kind names (identity, parameters, bolus, daily, priming, alarm) or kind bytes in hex ("fa"),
// comma-separated, to kind bytes in the order given.
bool parseKinds(const QString &list, QByteArray *kinds, QString *error);

// Reads the command line; prints help or an error and exits the program when asked or wrong.
SimSettings readSettings(const QStringList &arguments);
