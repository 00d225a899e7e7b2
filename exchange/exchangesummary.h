#pragma once

#include <QString>
#include <QStringList>

struct ExchangeRecords;

// What an export carried and what it left out, for the dialog and the command line.
struct ExchangeSummary {
    QString format;
    int exported = 0;      // records written
    QStringList leftOut;   // one sentence per kind of thing not carried, with the reason
    QStringList notes;     // how times and defaults were chosen

    QString text() const;
};

// The sentences every format shares: undated records, numbers that are none, the assumed zone.
ExchangeSummary commonSummary(const QString &format, const ExchangeRecords &records);
