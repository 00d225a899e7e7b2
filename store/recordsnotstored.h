#pragma once

#include <QList>
#include <QVariantList>

// The rows (record-table rows in column order) whose record (date, time, stored value) the stored
// rows do not hold yet, counted with multiplicity: two identical records in the pump stay two
// rows. Rows keep their numbers.
QList<QVariantList> recordsNotStored(const QList<QVariantList> &rows, const QList<QVariantList> &stored);
