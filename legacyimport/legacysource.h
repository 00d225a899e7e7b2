#pragma once

#include "accessfile.h"
#include "legacytable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The seven tables of an older Access file, each with its columns found, read one row at a time.
class LegacySource
{
public:
    explicit LegacySource(AccessFile &file);

    // The table as found; nothing when it is missing or lacks a column.
    const LegacyTable *table(const QString &name) const;
    // Missing and refused tables, extra tables and columns: for the user.
    const QStringList &notes() const { return m_notes; }

    // Calls row for every row of the table, in the file's order; nothing when the table is not
    // usable. False when a usable table could not be opened.
    bool read(const QString &name, const std::function<void(const LegacyTable &, const QStringList &)> &row);

private:
    AccessFile &m_file;
    QList<LegacyTable> m_tables;
    QStringList m_notes;
};
