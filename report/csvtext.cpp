#include "csvtext.h"

#include "columnunits.h"
#include "pumpcolumns.h"
#include "pumptables.h"
#include "recordtime.h"
#include "storednumber.h"

namespace CsvText {

static const QByteArray byteOrderMark("\xEF\xBB\xBF");
static const QString lineEnd = QStringLiteral("\r\n");
static const QString formulaStarts = QStringLiteral("=+-@\t\r");
static const QChar formulaGuard = QLatin1Char('\'');

static bool runsAsFormula(const QString &value)
{
    // A stored number may start with a sign: "-5" stays as it is, while "-abc" gets the
    // apostrophe.
    return !value.isEmpty() && formulaStarts.contains(value.front()) && !StoredNumber::value(value);
}

QString field(const QString &text)
{
    // The guard goes on before the quoting, so that it ends up inside the quotes: =1,"a" becomes
    // "'=1,""a""".
    const QString value = runsAsFormula(text) ? formulaGuard + text : text;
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

static bool isRecordTable(const QString &name)
{
    return name == PumpTables::bolusRecords || name == PumpTables::dailyTotalRecords
           || name == PumpTables::primingRecords || name == PumpTables::alarmRecords;
}

QByteArray table(const StoredTable &table, const RecordTime::Latest &latestYear)
{
    const bool records = isRecordTable(table.name);
    QStringList head = ColumnUnits::headings(table.name, table.columns);
    if (records)
        head << dateColumn << momentColumn;
    QString text = line(head);
    for (const QStringList &row : table.rows) {
        if (!records) {
            text += line(row);
            continue;
        }
        const QDateTime moment = RecordTime::moment(row.at(RecordColumn::Date), row.at(RecordColumn::Time), latestYear);
        const QDate date = RecordTime::date(row.at(RecordColumn::Date), latestYear);
        text += line(row + QStringList{date.isValid() ? RecordTime::dateText(date) : QString(),
                                       moment.isValid() ? RecordTime::momentText(moment) : QString()});
    }
    return byteOrderMark + text.toUtf8();
}

} // namespace CsvText
