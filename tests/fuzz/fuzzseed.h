#pragma once

#include <QByteArray>
#include <QString>

// One starting input of a fuzzer, replayed by the ordinary tests too.
struct FuzzSeed {
    QString name;
    QByteArray input;
};
