#pragma once

#include "databaseurl.h"

#include <QSqlDatabase>
#include <QString>

// Every statement run on the pump tables. Values always travel as bound values ("?"). Where the
// two backends differ, the caller says which one the statement is for.
namespace PumpStatements {

QString selectAllParameters();
// Every stored pump's body code: those of 仪器参数 in row order, duplicates kept, then the codes
// found only in the other six tables, in body-code order.
QString selectStoredBodyCodes(DatabaseUrl::Backend backend);
// One row per stored pump: body code, user name, sex, age, newest download time.
QString selectPatients(DatabaseUrl::Backend backend);
// Body code and record count of every pump in one record table, in body-code order.
QString countRecordsPerPump(const QString &table, DatabaseUrl::Backend backend);
QString selectParameters();   // one bound value: body code
QString selectBasalRates();   // one bound value: body code
QString selectRegistration(DatabaseUrl::Backend backend); // one bound value: body code
// One pump's rows of a record table in record order; one bound value: body code.
QString selectRecords(const QString &table, DatabaseUrl::Backend backend);
// One pump's rows of any of the seven tables in the order they were stored; one bound value: body code.
QString selectInRowOrder(const QString &table, DatabaseUrl::Backend backend);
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
// Names of the tables and indexes present, from the backend's own catalogue.
QString selectSchemaNames(DatabaseUrl::Backend backend);
// Run once after connecting: proves a file is a database, bounds a server's lock waits.
QString afterConnect(DatabaseUrl::Backend backend);
QString beginWrite(DatabaseUrl::Backend backend);
// Held until the transaction ends: programs creating the tables at once take turns. Empty where
// the write lock covers it.
QString lockSchema(DatabaseUrl::Backend backend);
// Held until the transaction ends; one bound value: body code. Empty where the write lock covers it.
QString lockPump(DatabaseUrl::Backend backend);

} // namespace PumpStatements
