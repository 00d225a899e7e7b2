#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// An Access file opened read-only: the library reads it through its own descriptor opened for
// reading only and writes nothing beside it, so the file is left exactly as it was.
class AccessFile
{
public:
    // What a column's values are stored as in the file.
    enum class ValueType { Text, Number, Single, DateTime, Other };

    struct Column {
        QString name;
        ValueType type = ValueType::Text;
    };

    // One table read row by row; only the current row is held.
    class Table
    {
    public:
        ~Table();
        const QList<Column> &columns() const { return m_columns; }
        // The next row's values in the table's own column order, as texts (dates as
        // yyyy-MM-dd hh:mm:ss, numbers with a point); false at the end.
        bool next(QStringList *values);

    private:
        friend class AccessFile;
        Table() = default;
        struct Definition;
        std::unique_ptr<Definition> m_definition;
        QList<Column> m_columns;
        QList<QByteArray> m_buffers;
        QList<int> m_lengths;
    };

    // Empty when the file could be opened; otherwise why not, for the user.
    static std::unique_ptr<AccessFile> open(const QString &path, QString *error);
    // The same for bytes in memory; the bytes must outlive the object.
    static std::unique_ptr<AccessFile> openBytes(const QByteArray &bytes, QString *error);
    ~AccessFile();

    // The user tables, by name.
    const QStringList &tableNames() const { return m_tableNames; }
    // Null when the table is missing or its definition cannot be read.
    std::unique_ptr<Table> table(const QString &name);

private:
    AccessFile() = default;
    struct Handle;
    static std::unique_ptr<AccessFile> opened(std::unique_ptr<Handle> handle, QString *error);
    std::unique_ptr<Handle> m_handle;
    QStringList m_tableNames;
};
