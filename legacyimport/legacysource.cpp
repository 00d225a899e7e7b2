#include "legacysource.h"

#include "pumptables.h"

LegacySource::LegacySource(AccessFile &file) : m_file(file)
{
    QStringList known;
    for (const PumpTables::Table &program : PumpTables::all()) {
        known << program.name;
        std::unique_ptr<AccessFile::Table> read = file.table(program.name);
        if (!read) {
            m_notes << QStringLiteral("文件中没有表“%1”，该表未导入").arg(program.name);
            continue;
        }
        LegacyTable table(program.name, read->columns());
        if (!table.problem().isEmpty()) {
            m_notes << table.problem();
            continue;
        }
        if (!table.extraColumns().isEmpty())
            m_notes << QStringLiteral("表“%1”的列“%2”不是本程序的列，未导入")
                           .arg(program.name, table.extraColumns().join(QStringLiteral("”“")));
        m_tables << table;
    }
    QStringList extra;
    for (const QString &name : file.tableNames())
        if (!known.contains(name))
            extra << name;
    if (!extra.isEmpty())
        m_notes << QStringLiteral("表“%1”不是本程序的表，未导入").arg(extra.join(QStringLiteral("”“")));
}

const LegacyTable *LegacySource::table(const QString &name) const
{
    for (const LegacyTable &table : m_tables)
        if (table.name() == name)
            return &table;
    return nullptr;
}

bool LegacySource::read(const QString &name, const std::function<void(const LegacyTable &, const QStringList &)> &row)
{
    const LegacyTable *table = this->table(name);
    if (!table)
        return true;
    std::unique_ptr<AccessFile::Table> rows = m_file.table(name);
    if (!rows)
        return false;
    QStringList values;
    while (rows->next(&values))
        row(*table, values);
    return true;
}
