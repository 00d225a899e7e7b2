#include "pumprecords.h"

#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumptablesread.h"
#include "showntext.h"
#include "pumptables.h"
#include "recordorder.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>


// Visits a doctor compares side by side: years of regular downloads.
static constexpr int savedDownloadsRead = 60;

// The seven tables of a pump's data, const or not, in the order of PumpTables::all().
template <typename Data>
static auto tablesOf(Data &data)
{
    return QList<decltype(&data.parameters)>{&data.parameters,        &data.basalRates,
                                             &data.registration,      &data.bolusRecords,
                                             &data.dailyTotalRecords, &data.primingRecords,
                                             &data.alarmRecords};
}

QList<const StoredTable *> PumpRecords::tables() const
{
    return tablesOf(*this);
}

QList<const StoredTable *> PumpRecords::recordTables() const
{
    return {&bolusRecords, &dailyTotalRecords, &primingRecords, &alarmRecords};
}

QString PumpRecords::cell(const StoredTable &table, int column)
{
    if (table.rows.isEmpty() || column >= table.rows.first().size())
        return {};
    return shownText(table.rows.first().at(column));
}

RecordTime::Latest PumpRecords::latestYear() const
{
    const QDateTime downloaded = RecordTime::momentFromText(cell(registration, RegistrationColumn::DownloadTime));
    if (!downloaded.isValid())
        return QDate::currentDate().year();
    // The end of the download's day leaves room for a pump clock a little ahead of the
    // workstation's; a pump clock further ahead still vouches for its own records.
    QDateTime latest(downloaded.date(), QTime(23, 59));
    const QDateTime pumpClock =
        RecordTime::momentFromText(RecordTime::clockText(cell(parameters, ParameterColumn::SystemTime)));
    if (pumpClock.isValid())
        latest = std::max(latest, pumpClock);
    return {latest.date().year(), latest};
}

ReadResult readPumpRecords(PumpDatabase &db, const QString &bodyCode, PumpRecords *data, QString *error,
                              RecordsRead records)
{
    data->bodyCode = bodyCode;
    const QList<StoredTable *> targets = tablesOf(*data);
    const QList<PumpTables::Table> &definitions = PumpTables::all();
    const QList<const StoredTable *> recordTables = data->recordTables();
    // The pump, its tables and its saved downloads asked at once: on a server one round trip.
    PumpTablesQuestion question{bodyCode, {}, records == RecordsRead::All ? savedDownloadsRead : 0};
    QList<StoredTable *> asked;
    for (qsizetype i = 0; i < definitions.size(); ++i) {
        *targets.at(i) = {definitions.at(i).name, definitions.at(i).columns, {}};
        if (records == RecordsRead::All || !recordTables.contains(targets.at(i))) {
            question.tables << definitions.at(i);
            asked << targets.at(i);
        }
    }
    PumpTablesAnswer answer;
    if (!readPumpTables(db, question, &answer, error))
        return ReadResult::DatabaseError;
    if (!answer.stored)
        return ReadResult::UnknownPump;
    for (qsizetype i = 0; i < asked.size(); ++i)
        asked.at(i)->rows = answer.tables.at(i);
    if (records == RecordsRead::None)
        return ReadResult::Found;
    const RecordTime::Latest latestYear = data->latestYear();
    for (StoredTable *table : {&data->bolusRecords, &data->dailyTotalRecords, &data->primingRecords,
                               &data->alarmRecords})
        sortRecordsByTime(table->rows, latestYear.year);
    data->savedDownloads = answer.savedDownloads;
    data->downloadsUnread = answer.downloadsUnread;
    return ReadResult::Found;
}
