#include "pumptablerows.h"

#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "recordrows.h"
#include "recordrowsread.h"

namespace {

QString statementFor(const QString &table)
{
    if (table == PumpTables::parameters)
        return PumpStatements::selectParameters();
    if (table == PumpTables::basalRates)
        return PumpStatements::selectBasalRates();
    if (table == PumpTables::registration)
        return PumpStatements::selectRegistration(PumpDatabase::backend());
    return PumpStatements::selectRecords(table, PumpDatabase::backend());
}

// A column's place among the selected names; as QSqlRecord finds them, whatever their case, since a
// server may fold unquoted names to lower case.
int columnPosition(const QStringList &names, const QString &name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

bool forEachPumpRow(PumpDatabase &db, const PumpTables::Table &table, const QString &bodyCode,
                    const std::function<bool(const QStringList &row)> &visit, QString *error)
{
    QList<int> positions;
    QString missingColumn;
    const auto findColumns = [&](const QStringList &names) {
        for (const QString &column : table.columns) {
            positions << columnPosition(names, column);
            if (positions.last() < 0) {
                missingColumn = column;
                return false;
            }
        }
        return true;
    };
    QStringList row;
    const auto handOn = [&](const RecordRows &read) {
        if (positions.isEmpty() && !findColumns(read.columns()))
            return false;
        // Repeated texts shared: a long history then holds far fewer strings to make and free.
        const bool first = row.isEmpty();
        for (qsizetype column = 0; column < positions.size(); ++column) {
            QString text = read.text(0, positions.at(column));
            if (first)
                row << text;
            else if (text != row.at(column))
                row[column] = std::move(text);
        }
        return visit(row);
    };
    QStringList selected;
    // Without a row, the columns are checked all the same.
    if (forEachSelectedRow(db, statementFor(table.name), bodyCode, handOn, error, &selected)
        && (!positions.isEmpty() || findColumns(selected)))
        return true;
    if (!missingColumn.isEmpty())
        *error = QStringLiteral("数据表“%1”中没有列“%2”").arg(table.name, missingColumn);
    return false;
}
