/*
 * Compares two code lists in one pass each, with hash sets for lookup, so the results keep input
 * order without repeats.
 */
#include "pumplistchange.h"

#include <QSet>

PumpListChange pumpListChange(const QStringList &listed, const QStringList &stored, const QString &kept)
{
    const QSet<QString> storedSet(stored.cbegin(), stored.cend());
    QSet<QString> listedSet(listed.cbegin(), listed.cend());
    QSet<QString> removedSet;
    PumpListChange change;
    for (const QString &code : listed) {
        if (!storedSet.contains(code) && code != kept && !removedSet.contains(code)) {
            change.removed << code;
            removedSet.insert(code);
        }
    }
    for (const QString &code : stored) {
        if (!listedSet.contains(code)) {
            change.added << code;
            // Listed A, B, C and stored B, D, D with A kept remove C and add D once, as D counts
            // as listed from here.
            listedSet.insert(code);
        }
    }
    return change;
}
