#pragma once

#include "accessfile.h"
#include "legacyvalue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// One of the seven tables as an older file holds it: its columns found by name, in any order.
class LegacyTable
{
public:
    // problem is empty when every column of the program's table is in the file's table.
    LegacyTable(const QString &table, const QList<AccessFile::Column> &columns);

    const QString &name() const { return m_name; }
    const QString &problem() const { return m_problem; }
    // The file's columns the program has no place for.
    const QStringList &extraColumns() const { return m_extra; }

    // The body code of a row of the file's table.
    QString bodyCode(const QStringList &fileRow) const;
    // The row in the program's column order, each value in its stored form; notFitting counts
    // values kept as the file had them.
    QVariantList storedRow(const QStringList &fileRow, int *notFitting) const;
    // The value of one of the program's columns; for checking a value before the whole row.
    LegacyValue::Stored stored(int column, const QStringList &fileRow) const;

private:
    QString m_name;
    QString m_problem;
    QStringList m_extra;
    QList<int> m_fileColumn; // per program column
    QList<AccessFile::ValueType> m_types;
    QList<LegacyValue::Form> m_forms;
};
