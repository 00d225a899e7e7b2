#include "recordrows.h"

#include <cstring>

void RecordRows::setColumns(const QStringList &names)
{
    m_columns = names;
}

void RecordRows::clearRows()
{
    // Capacity kept: the next row takes the same room again.
    m_cells.clear();
    m_texts.truncate(0);
}

void RecordRows::appendNull()
{
    Cell cell;
    cell.kind = Kind::Null;
    cell.integer = 0;
    m_cells.push_back(cell);
}

void RecordRows::appendInteger(qint64 value)
{
    Cell cell;
    cell.kind = Kind::Integer;
    cell.integer = value;
    m_cells.push_back(cell);
}

void RecordRows::appendReal(double value)
{
    Cell cell;
    cell.kind = Kind::Real;
    cell.real = value;
    m_cells.push_back(cell);
}

void RecordRows::appendText(const char *utf8, int size)
{
    Cell cell;
    cell.kind = Kind::Text;
    // Taken before the append, so it marks where the new bytes will start: with 10 bytes held, a
    // 4-byte text gets offset 10 and the buffer grows to 14. An offset stays right when the buffer
    // is reallocated, which a pointer would not.
    cell.text.offset = qint32(m_texts.size());
    cell.text.size = size;
    m_texts.append(utf8, size);
    m_cells.push_back(cell);
}

void RecordRows::appendValue(const QVariant &value)
{
    // Tested first because a null QVariant can still carry a type and would otherwise be stored as
    // 0 or an empty text.
    if (value.isNull())
        return appendNull();
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return appendInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return appendReal(value.toDouble());
    default: {
        const QByteArray text = value.toString().toUtf8();
        appendText(text.constData(), int(text.size()));
    }
    }
}

int RecordRows::rowCount() const
{
    // Whole-number division leaves out an unfinished last row: 11 cells in 5 columns make 2 rows.
    // Without columns the answer is 0, which also avoids dividing by zero.
    return m_columns.isEmpty() ? 0 : int(m_cells.size() / size_t(m_columns.size()));
}

const RecordRows::Cell *RecordRows::cellAt(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return nullptr;
    // With 5 columns, row 2 and column 3 give cell 13.
    return &m_cells[size_t(row) * size_t(m_columns.size()) + size_t(column)];
}

QVariant RecordRows::value(int row, int column) const
{
    const Cell *found = cellAt(row, column);
    if (!found)
        return {};
    const Cell &cell = *found;
    switch (cell.kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return cell.integer;
    case Kind::Real:
        return cell.real;
    case Kind::Text:
        return QString::fromUtf8(m_texts.constData() + cell.text.offset, cell.text.size);
    }
    return {};
}

QString RecordRows::text(int row, int column) const
{
    const Cell *cell = cellAt(row, column);
    // Texts straight from the buffer: most cells are texts, and a QVariant for each would cost
    // as much as the rest of reading them.
    if (cell && cell->kind == Kind::Text)
        return QString::fromUtf8(m_texts.constData() + cell->text.offset, cell->text.size);
    return value(row, column).toString();
}

bool RecordRows::sameTextAsAbove(int row, int column) const
{
    const Cell *cell = cellAt(row, column);
    const Cell *above = cellAt(row - 1, column);
    // Row 0 has nothing above it, so the answer there is false, as it is for nulls and numbers
    // even when equal. Equal sizes are required before the bytes are compared, which keeps memcmp
    // inside both texts.
    if (!cell || !above || cell->kind != Kind::Text || above->kind != Kind::Text || cell->text.size != above->text.size)
        return false;
    return std::memcmp(m_texts.constData() + cell->text.offset, m_texts.constData() + above->text.offset,
                       size_t(cell->text.size)) == 0;
}
