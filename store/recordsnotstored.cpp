/*
 * Counts the stored records by key, then lets each count absorb one matching row; what is left
 * over is new.
 */
#include "recordsnotstored.h"

#include "pumpcolumns.h"

#include <QHash>
#include <QStringList>

static QString recordKey(const QVariantList &row)
{
    // The separator keeps the texts apart: without it "1" and "23" would give the same key as "12"
    // and "3".
    return QStringList{row.at(RecordColumn::Date).toString(), row.at(RecordColumn::Time).toString(),
                       row.at(RecordColumn::Value).toString()}
        .join(QChar(0x1F));
}

QList<QVariantList> recordsNotStored(const QList<QVariantList> &rows, const QList<QVariantList> &stored)
{
    QHash<QString, int> storedCount;
    for (const QVariantList &row : stored)
        ++storedCount[recordKey(row)];
    QList<QVariantList> added;
    for (const QVariantList &row : rows) {
        // An unknown key starts at 0. Two equal rows against one stored record take the count from
        // 1 to 0, then the second is added.
        int &left = storedCount[recordKey(row)];
        if (left > 0)
            --left;
        else
            added << row;
    }
    return added;
}
