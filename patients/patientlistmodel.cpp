/*
 * Serves the patient list to views and to the filter from one entry per pump, each holding the row
 * as read, its folded code and name, and its counts. The entries are built once in the constructor
 * and never added to or removed, so the row numbers kept in m_rowOfCode stay right. Counts come in
 * later by body code, a table at a time: setCounts fills in those that were found, and
 * finishCounts turns what is left into zeros. Both report the whole column as changed, so attached
 * views ask for the new numbers.
 */
#include "patientlistmodel.h"

#include "searchfold.h"
#include "showntext.h"

PatientListModel::PatientListModel(const QList<PatientRow> &rows, QObject *parent) : QAbstractTableModel(parent)
{
    m_entries.reserve(rows.size());
    for (const PatientRow &row : rows) {
        // Folding here, once per pump, spares matches() from folding every row again at each
        // change of the search text.
        Entry entry{row, foldForSearch(row.bodyCode), foldForSearch(row.userName), {}};
        entry.counts.fill(unknownCount);
        m_rowOfCode.insert(row.bodyCode, int(m_entries.size()));
        m_entries.append(entry);
    }
}

int PatientListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int PatientListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : PatientColumn::Count;
}

QVariant PatientListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != SortRole))
        return {};
    const Entry &entry = m_entries.at(index.row());
    const PatientRow &patient = entry.patient;
    // Sorting goes by the whole text; a cell shows a bounded part of it.
    const auto shown = [role](const QString &text) { return role == Qt::DisplayRole ? shownText(text) : text; };
    using namespace PatientColumn;
    switch (index.column()) {
    case BodyCode: return shown(patient.bodyCode);
    case UserName: return shown(patient.userName);
    case Sex: return shown(patient.sex);
    // Sorted as a number, so that 9 comes before 10; an age that is empty or no number sorts as
    // -1, ahead of 0.
    case Age: {
        if (role == Qt::DisplayRole)
            return shownText(patient.age);
        bool ok = false;
        const double age = patient.age.toDouble(&ok);
        return ok ? age : -1.0;
    }
    case DownloadTime: return shown(patient.downloadTime);
    default: {
        // What is left are the count columns, whose distance from FirstCount is the table's index
        // in counts. An unknown count sorts as -1, below a pump with 0 records.
        const int count = entry.counts.at(index.column() - FirstCount);
        if (role == SortRole)
            return count;
        return count == unknownCount ? QStringLiteral("…") : QString::number(count);
    }
    }
}

QVariant PatientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles{QStringLiteral("机身码"),     QStringLiteral("使用者"),
                                    QStringLiteral("性别"),       QStringLiteral("年龄"),
                                    QStringLiteral("下载时间"),   QStringLiteral("大剂量记录"),
                                    QStringLiteral("日总量记录"), QStringLiteral("排气记录"),
                                    QStringLiteral("报警记录")};
    return titles.value(section);
}

QString PatientListModel::bodyCode(int row) const
{
    return m_entries.at(row).patient.bodyCode;
}

bool PatientListModel::matches(int row, const QString &foldedKey) const
{
    const Entry &entry = m_entries.at(row);
    return entry.foldedCode.contains(foldedKey) || entry.foldedName.contains(foldedKey);
}

bool PatientListModel::matchesWhole(int row, const QString &foldedKey) const
{
    const Entry &entry = m_entries.at(row);
    return entry.foldedCode == foldedKey || entry.foldedName == foldedKey;
}

void PatientListModel::setCounts(int table, const RecordCountReader::Counts &counts)
{
    for (const auto &[code, count] : counts) {
        const auto found = m_rowOfCode.constFind(code);
        if (found != m_rowOfCode.constEnd())
            m_entries[*found].counts[table] = count;
    }
    const int column = PatientColumn::FirstCount + table;
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Must follow the table's last setCounts, since a missing count means no records only once the
// table has been read to its end.
void PatientListModel::finishCounts(int table)
{
    for (Entry &entry : m_entries)
        if (entry.counts[table] == unknownCount)
            entry.counts[table] = 0;
    const int column = PatientColumn::FirstCount + table;
    emit dataChanged(index(0, column), index(rowCount() - 1, column));
}
