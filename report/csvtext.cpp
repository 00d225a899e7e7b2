#include "csvtext.h"

namespace CsvText {

static const QByteArray byteOrderMark("\xEF\xBB\xBF");
static const QString lineEnd = QStringLiteral("\r\n");

QString field(const QString &value)
{
    const bool quoted = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                        || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
                        || value != value.trimmed();
    if (!quoted)
        return value;
    QString escaped = value;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

static QString line(const QStringList &values)
{
    QStringList fields;
    fields.reserve(values.size());
    for (const QString &value : values)
        fields << field(value);
    return fields.join(QLatin1Char(',')) + lineEnd;
}

QByteArray table(const StoredTable &table)
{
    QString text = line(table.columns);
    for (const QStringList &row : table.rows)
        text += line(row);
    return byteOrderMark + text.toUtf8();
}

} // namespace CsvText
