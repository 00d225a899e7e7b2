#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVariant>

#include <vector>

// One pump's rows of one record table, kept as compactly as the select gives them: every text in
// one buffer instead of a QVariant and a string per cell, so that reading a long history costs
// little more than stepping the select. A cell becomes a QVariant only when it is asked for.
class RecordRows
{
public:
    void setColumns(const QStringList &names);
    const QStringList &columns() const { return m_columns; }
    // Lets every row go and keeps the columns, for a read that hands rows on one at a time.
    void clearRows();

    // Cells are appended row by row, left to right.
    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    void appendText(const char *utf8, int size);
    // From a value the driver read: numbers stay numbers, everything else is text.
    void appendValue(const QVariant &value);

    int rowCount() const;
    int columnCount() const { return int(m_columns.size()); }
    // A null cell is an invalid QVariant; a text cell a QString.
    QVariant value(int row, int column) const;
    // The cell as the driver's value would read as text; a null cell is an empty text.
    QString text(int row, int column) const;
    // Whether a cell holds the same text as the one above it, byte for byte.
    bool sameTextAsAbove(int row, int column) const;

private:
    enum class Kind : quint8 { Null, Integer, Real, Text };
    struct Cell
    {
        Kind kind;
        union {
            qint64 integer;
            double real;
            struct
            {
                qint32 offset;
                qint32 size;
            } text;
        };
    };

    const Cell *cellAt(int row, int column) const;

    QStringList m_columns;
    std::vector<Cell> m_cells;
    QByteArray m_texts;
};
