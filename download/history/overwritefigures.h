#pragma once

#include "downloadeddata.h"

#include <QList>
#include <QString>

struct PumpInStore;

// One record table's share of the figures.
struct RecordFigures {
    QString label;      // 大剂量, 日总量, 装药排气, 报警
    int stored = 0;     // stored now
    int downloaded = 0; // brought by this download
    int removed = 0;    // stored and not in this download: what 是 deletes
    int added = 0;      // in this download and not stored: what 否 adds
};

// What each answer to the overwrite question would do to a stored pump, so that the user answers
// knowing how many records are at stake, and what a save did, to say it afterwards.
struct OverwriteFigures {
    QString bodyCode;
    QString storedUser;
    QList<RecordFigures> tables; // in save order

    int total(int RecordFigures::*figure) const;
};

// The figures of data against the pump as stored (its rows of the four record tables).
OverwriteFigures overwriteFigures(const DownloadedData &data, const PumpInStore &stored);

// The question: its first line as it always was, then what each answer does.
QString overwriteQuestionText(const OverwriteFigures &figures);
