#pragma once

#include <QSqlDatabase>
#include <QString>

class StoreBackend;

// Every statement run on the pump tables. Values always travel as bound values ("?"). Where the
// two backends differ, the backend gives its form.
namespace PumpStatements {

QString selectAllParameters();
// Every stored pump's body code: those of 仪器参数 in row order, duplicates kept, then the codes
// found only in the other six tables, in body-code order.
QString selectStoredBodyCodes(const StoreBackend &backend);
QString selectParameters();   // one bound value: body code
QString selectBasalRates();   // one bound value: body code
QString selectRegistration(const StoreBackend &backend); // one bound value: body code
// One pump's rows of a record table in record order; one bound value: body code.
QString selectRecords(const QString &table, const StoreBackend &backend);
// One pump's rows of any of the seven tables in the order they were stored; one bound value: body code.
QString selectInRowOrder(const QString &table, const StoreBackend &backend);
// Binds sex, height, age, weight, user name, body code.
QString updateRegistration();
// "insert into <table> values(?,...)" with one placeholder per column.
QString insertInto(const QString &table);
// "delete from <table> where 机身码=?"
QString deleteFrom(const QString &table);
// A model filter selecting one body code, quoted by the driver so that no code can change it.
QString bodyCodeFilter(const QSqlDatabase &db, const QString &bodyCode);

// Schema upkeep for a fresh or incomplete database.
QString createTable(const QString &table);
QString createBodyCodeIndex(const QString &table);

} // namespace PumpStatements
