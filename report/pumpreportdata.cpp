#include "pumpreportdata.h"

#include "pumpdatabase.h"
#include "showntext.h"
#include "pumpstatements.h"
#include "pumptables.h"

#include <QSqlQuery>

#include <memory>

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

static QString statementFor(const QString &table)
{
    if (table == PumpTables::parameters)
        return PumpStatements::selectParameters();
    if (table == PumpTables::basalRates)
        return PumpStatements::selectBasalRates();
    if (table == PumpTables::registration)
        return PumpStatements::selectRegistration();
    return PumpStatements::selectRecords(table, PumpDatabase::backend());
}

static bool readTable(PumpDatabase &db, const PumpTables::Table &definition, const QString &bodyCode,
                      StoredTable *table)
{
    auto query = db.query(statementFor(definition.name), {bodyCode});
    if (!query)
        return false;
    table->name = definition.name;
    table->columns = definition.columns;
    table->rows.clear();
    const int columns = int(definition.columns.size());
    while (query->next()) {
        QStringList row;
        row.reserve(columns);
        for (int column = 0; column < columns; ++column)
            row << query->value(column).toString();
        table->rows << row;
    }
    return true;
}

ReadResult readPumpReportData(PumpDatabase &db, const QString &bodyCode, PumpReportData *data)
{
    data->bodyCode = bodyCode;
    const QList<StoredTable *> targets = tablesOf(*data);
    const QList<PumpTables::Table> &definitions = PumpTables::all();
    for (qsizetype i = 0; i < definitions.size(); ++i)
        if (!readTable(db, definitions.at(i), bodyCode, targets.at(i)))
            return ReadResult::DatabaseError;
    return data->parameters.rows.isEmpty() ? ReadResult::UnknownPump : ReadResult::Found;
}
