#include "visitrows.h"

#include "downloadsave.h"
#include "insightfigures.h"
#include "pumpdownloads.h"
#include "pumprecords.h"
#include "pumptables.h"
#include "recordorder.h"

namespace {

// The figures work on stored text, so each value is turned into its string form here.
QStringList textRow(const QVariantList &row)
{
    QStringList texts;
    texts.reserve(row.size());
    for (const QVariant &value : row)
        texts << value.toString();
    return texts;
}

StoredTable *recordTable(PumpRecords &data, const QString &name)
{
    for (StoredTable *table : {&data.bolusRecords, &data.dailyTotalRecords, &data.primingRecords, &data.alarmRecords})
        if (table->name == name)
            return table;
    return nullptr;
}

// The rows a save of this download alone would store, so that the figures are the stored ones.
PumpRecords storedRowsOf(const PumpDownload &download)
{
    const DownloadedData &downloaded = download.decoded.data;
    PumpRecords data;
    data.bodyCode = downloaded.bodyCode;
    data.bolusRecords.name = PumpTables::bolusRecords;
    data.dailyTotalRecords.name = PumpTables::dailyTotalRecords;
    data.primingRecords.name = PumpTables::primingRecords;
    data.alarmRecords.name = PumpTables::alarmRecords;
    data.parameters.rows << textRow(parameterRow(downloaded));
    data.basalRates.rows << textRow(basalRow(downloaded));
    const QDateTime downloadedAt = download.pumpTime.isValid() ? download.pumpTime : download.logged;
    data.registration.rows << textRow(registrationRow(downloaded, QString(), downloadedAt));
    const RecordTime::Latest latestYear = data.latestYear();
    for (const RecordKind &kind : recordKinds(downloaded)) {
        StoredTable *table = recordTable(data, kind.table);
        for (const QVariantList &row : recordRows(downloaded.bodyCode, kind.records, kind.alarm))
            table->rows << textRow(row);
        sortRecordsByTime(table->rows, latestYear.year);
    }
    return data;
}

VisitRow visitRow(const PumpDownload &download)
{
    VisitRow row;
    row.pumpTime = download.pumpTime;
    row.logged = download.logged;
    const PumpRecords data = storedRowsOf(download);
    const QDate day = download.pumpTime.date();
    // Without a valid clock there are no days before it; an empty custom range gives no figures.
    const InsightFigures figures = day.isValid()
                                       ? insightFigures(data, RangeChoice::Custom, day.addDays(-visitDays), day.addDays(-1))
                                       : insightFigures(data, RangeChoice::Custom);
    row.days = figures.range;
    row.programmedBasal = figures.split.programmedBasal;
    if (row.days.isEmpty())
        return row;
    row.meanTotal = figures.split.meanTotal();
    row.meanBasal = figures.split.meanBasal();
    row.meanBolus = figures.split.meanBolus();
    row.basalPercent = figures.split.basalPercent();
    row.bolusPercent = figures.split.bolusPercent();
    // Per day the records cover: a pump started a week ago did not bolus half as often.
    const DayRange covered = row.days.intersected(figures.coverage.span);
    if (!covered.isEmpty())
        row.bolusesPerDay = double(figures.bolusTimes.boluses) / covered.days();
    row.meanSiteDays = figures.siteChanges.meanDays;
    return row;
}

} // namespace

Visits visitRows(const QList<DownloadLog::Entry> &savedRows, const QString &bodyCode)
{
    const PumpDownloads found = pumpDownloads(savedRows, bodyCode);
    Visits visits;
    visits.leftOut = found.incomplete + found.otherPump;
    // Of equal clocks the one stored later comes first: it is the re-import, the last one the
    // download itself.
    QList<PumpDownload> downloads;
    for (qsizetype i = 0; i < found.downloads.size(); ++i) {
        const PumpDownload &one = found.downloads.at(i);
        const bool again = i + 1 < found.downloads.size() && one.pumpTime.isValid()
                           && found.downloads.at(i + 1).pumpTime == one.pumpTime;
        if (again)
            ++visits.reimports;
        else
            downloads << one;
    }
    for (qsizetype i = 0; i < downloads.size(); ++i) {
        VisitRow row = visitRow(downloads.at(i));
        if (i + 1 < downloads.size())
            row.changes = compareDownloads(downloads.at(i + 1).decoded.data, downloads.at(i).decoded.data);
        else
            row.oldest = true;
        visits.rows << row;
    }
    return visits;
}
