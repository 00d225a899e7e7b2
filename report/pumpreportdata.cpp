#include "pumpreportdata.h"

#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "showntext.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "recordorder.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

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

QList<const StoredTable *> PumpReportData::tables() const
{
    return tablesOf(*this);
}

QList<const StoredTable *> PumpReportData::recordTables() const
{
    return {&bolusRecords, &dailyTotalRecords, &primingRecords, &alarmRecords};
}

QString PumpReportData::cell(const StoredTable &table, int column)
{
    if (table.rows.isEmpty() || column >= table.rows.first().size())
        return {};
    return shownText(table.rows.first().at(column));
}

int PumpReportData::latestYear() const
{
    const QDateTime downloaded = QDateTime::fromString(cell(registration, RegistrationColumn::DownloadTime),
                                                       QStringLiteral("yyyy-MM-dd hh:mm"));
    return downloaded.isValid() ? downloaded.date().year() : QDate::currentDate().year();
}

static QString statementFor(const QString &table)
{
    if (table == PumpTables::parameters)
        return PumpStatements::selectParameters();
    if (table == PumpTables::basalRates)
        return PumpStatements::selectBasalRates();
    if (table == PumpTables::registration)
        return PumpStatements::selectRegistration(PumpDatabase::backend());
    return PumpStatements::selectRecords(table, PumpDatabase::backend());
}

static bool readTable(PumpDatabase &db, const PumpTables::Table &definition, const QString &bodyCode,
                      StoredTable *table, QString *error)
{
    auto query = db.query(statementFor(definition.name), {bodyCode});
    if (!query) {
        *error = db.lastError();
        return false;
    }
    table->name = definition.name;
    table->columns = definition.columns;
    table->rows.clear();
    // By name: a table made elsewhere may hold its columns in another order.
    const QSqlRecord record = query->record();
    QList<int> positions;
    for (const QString &column : definition.columns) {
        positions << int(record.indexOf(column));
        if (positions.last() < 0) {
            *error = QStringLiteral("数据表“%1”中没有列“%2”").arg(definition.name, column);
            return false;
        }
    }
    while (query->next()) {
        QStringList row;
        row.reserve(positions.size());
        for (int position : positions)
            row << query->value(position).toString();
        table->rows << row;
    }
    return true;
}

ReadResult readPumpReportData(PumpDatabase &db, const QString &bodyCode, PumpReportData *data, QString *error)
{
    data->bodyCode = bodyCode;
    const QList<StoredTable *> targets = tablesOf(*data);
    const QList<PumpTables::Table> &definitions = PumpTables::all();
    for (qsizetype i = 0; i < definitions.size(); ++i)
        if (!readTable(db, definitions.at(i), bodyCode, targets.at(i), error))
            return ReadResult::DatabaseError;
    const int latestYear = data->latestYear();
    for (StoredTable *records : {&data->bolusRecords, &data->dailyTotalRecords, &data->primingRecords,
                                 &data->alarmRecords})
        sortRecordsByTime(records->rows, latestYear);
    if (!DownloadLog::savedDownloads(db, bodyCode, savedDownloadsRead, &data->savedDownloads))
        data->downloadsUnread = db.lastError();
    return data->parameters.rows.isEmpty() ? ReadResult::UnknownPump : ReadResult::Found;
}
