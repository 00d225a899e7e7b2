#pragma once

#include <QList>
#include <QStringList>

// Records listed by their date and time, oldest first: two downloads kept side by side number
// their records from 1 each, so the stored order interleaves them. Records without a real
// moment come last; records of equal moments keep their stored order.
void sortRecordsByTime(QList<QStringList> &records, int latestYear);
