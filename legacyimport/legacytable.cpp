#include "legacytable.h"

#include "pumptables.h"

LegacyTable::LegacyTable(const QString &table, const QList<AccessFile::Column> &columns) : m_name(table)
{
    QStringList wanted;
    for (const PumpTables::Table &known : PumpTables::all())
        if (known.name == table)
            wanted = known.columns;
    QStringList missing;
    for (int column = 0; column < wanted.size(); ++column) {
        int found = -1;
        for (int i = 0; i < columns.size() && found < 0; ++i)
            // Access compares names without case: a file's "cho系数" is the column.
            if (columns.at(i).name.compare(wanted.at(column), Qt::CaseInsensitive) == 0)
                found = i;
        if (found < 0)
            missing << wanted.at(column);
        m_fileColumn << found;
        m_types << (found < 0 ? AccessFile::ValueType::Text : columns.at(found).type);
        m_forms << LegacyValue::formOf(table, column);
    }
    for (int i = 0; i < columns.size(); ++i)
        if (!m_fileColumn.contains(i))
            m_extra << columns.at(i).name;
    if (!missing.isEmpty())
        m_problem = QStringLiteral("表“%1”缺少列“%2”，该表未导入").arg(table, missing.join(QStringLiteral("”“")));
}

QString LegacyTable::bodyCode(const QStringList &fileRow) const
{
    return fileRow.value(m_fileColumn.at(0));
}

LegacyValue::Stored LegacyTable::stored(int column, const QStringList &fileRow) const
{
    return LegacyValue::stored(m_forms.at(column), m_types.at(column), fileRow.value(m_fileColumn.at(column)));
}

QVariantList LegacyTable::storedRow(const QStringList &fileRow, int *notFitting) const
{
    QVariantList row;
    row.reserve(m_fileColumn.size());
    for (int column = 0; column < m_fileColumn.size(); ++column) {
        const LegacyValue::Stored value = stored(column, fileRow);
        if (!value.fits)
            ++*notFitting;
        row << value.value;
    }
    return row;
}
