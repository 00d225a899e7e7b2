#pragma once

#include <QString>
#include <QStringList>

// What turns the selector's list into the stored one without reordering what stays.
struct PumpListChange {
    QStringList removed; // listed but no longer stored
    QStringList added;   // stored but not listed, oldest first: each goes to the top in turn
};

// stored is in row order and may repeat a code; kept stays listed even when it is gone (the pump
// the user is looking at).
PumpListChange pumpListChange(const QStringList &listed, const QStringList &stored, const QString &kept = {});
