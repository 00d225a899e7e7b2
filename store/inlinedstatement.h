#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

class QSqlDriver;

// A server answers a prepared statement in three round trips (prepare, execute, free) and each
// row of a batch in one more; over a clinic's network that is the whole cost of a save. These
// write the values into the text instead, each as the driver itself formats a literal (its own
// quoting and escaping), so that a statement, or a batch of them, is one round trip.

// statement with each ? placeholder replaced by its value. A ? inside quotes is no placeholder.
// Numbers and texts become quoted literals whose type the column decides, as a bound value's is.
QString inlinedStatement(const QString &statement, const QVariantList &values, const QSqlDriver &driver);

// The rows of one statement as batches of statements separated by ";", each batch a bounded
// number of characters (one row's statement may exceed the bound alone).
QStringList inlinedBatches(const QString &statement, const QList<QVariantList> &rows, const QSqlDriver &driver);
