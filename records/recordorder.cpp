#include "recordorder.h"

#include "pumpcolumns.h"
#include "recordtime.h"

#include <QDateTime>

#include <algorithm>

void sortRecordsByTime(QList<QStringList> &records, int latestYear)
{
    QList<std::pair<QDateTime, QStringList>> keyed;
    keyed.reserve(records.size());
    for (QStringList &record : records)
        keyed.append({RecordTime::moment(record.at(RecordColumn::Date), record.at(RecordColumn::Time), latestYear),
                      std::move(record)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (a.first.isValid() != b.first.isValid())
            return a.first.isValid();
        return a.first.isValid() && a.first < b.first;
    });
    records.clear();
    for (auto &entry : keyed)
        records.append(std::move(entry.second));
}
