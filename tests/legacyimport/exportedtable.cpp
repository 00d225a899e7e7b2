#include "exportedtable.h"

#include <QProcess>

namespace {

// One line of mdb-export's CSV; its texts hold no line breaks in these files.
QList<ExportedTable::Cell> cellsOf(const QString &line)
{
    QList<ExportedTable::Cell> cells;
    ExportedTable::Cell cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                cell.text += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            cell.quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell = {};
        } else {
            cell.text += c;
        }
    }
    cells << cell;
    return cells;
}

} // namespace

ExportedTable ExportedTable::of(const QString &file, const QString &table)
{
    ExportedTable exported;
    QProcess process;
    process.start(QStringLiteral("mdb-export"),
                  {QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), file, table});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        exported.error = QStringLiteral("mdb-export %1 %2: %3").arg(file, table, QString::fromUtf8(process.readAllStandardError()));
        return exported;
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const ExportedTable::Cell &name : cellsOf(lines.value(0)))
        exported.columns << name.text;
    for (qsizetype i = 1; i < lines.size(); ++i)
        exported.rows << cellsOf(lines.at(i));
    return exported;
}
