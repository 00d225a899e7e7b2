#include "pumprecords.h"

#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumpstored.h"
#include "showntext.h"
#include "pumptables.h"
#include "recordorder.h"
#include "recordrows.h"
#include "recordrowsread.h"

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

// A column's place among the selected names; as QSqlRecord finds them, whatever their case, since a
// server may fold unquoted names to lower case.
static int columnPosition(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

static bool readTable(PumpDatabase &db, const PumpTables::Table &definition, const QString &bodyCode,
                      StoredTable *table, QString *error)
{
    RecordRows read;
    if (!readStoredTable(db, definition.name, bodyCode, &read, error))
        return false;
    table->name = definition.name;
    table->columns = definition.columns;
    table->rows.clear();
    // By name: a table made elsewhere may hold its columns in another order.
    QList<int> positions;
    for (const QString &column : definition.columns) {
        positions << columnPosition(read.columns(), column);
        if (positions.last() < 0) {
            *error = QStringLiteral("数据表“%1”中没有列“%2”").arg(definition.name, column);
            return false;
        }
    }
    table->rows.reserve(read.rowCount());
    for (int row = 0; row < read.rowCount(); ++row) {
        QStringList cells;
        cells.reserve(positions.size());
        // A text repeated from the row above (the body code, a day's date) shares that row's
        // string: a long history then holds far fewer strings to make and free.
        for (qsizetype column = 0; column < positions.size(); ++column)
            cells << (read.sameTextAsAbove(row, positions.at(column)) ? table->rows.last().at(column)
                                                                       : read.text(row, positions.at(column)));
        table->rows << cells;
    }
    return true;
}

ReadResult readPumpRecords(PumpDatabase &db, const QString &bodyCode, PumpRecords *data, QString *error)
{
    data->bodyCode = bodyCode;
    bool stored = false;
    if (!pumpStored(db, bodyCode, &stored)) {
        *error = db.lastError();
        return ReadResult::DatabaseError;
    }
    if (!stored)
        return ReadResult::UnknownPump;
    const QList<StoredTable *> targets = tablesOf(*data);
    const QList<PumpTables::Table> &definitions = PumpTables::all();
    for (qsizetype i = 0; i < definitions.size(); ++i)
        if (!readTable(db, definitions.at(i), bodyCode, targets.at(i), error))
            return ReadResult::DatabaseError;
    const RecordTime::Latest latestYear = data->latestYear();
    for (StoredTable *records : {&data->bolusRecords, &data->dailyTotalRecords, &data->primingRecords,
                                 &data->alarmRecords})
        sortRecordsByTime(records->rows, latestYear.year);
    if (!DownloadLog::savedDownloads(db, bodyCode, savedDownloadsRead, &data->savedDownloads))
        data->downloadsUnread = db.lastError();
    return ReadResult::Found;
}
