#pragma once

#include "patientcolumns.h"
#include "patientrow.h"
#include "recordcountreader.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <array>

// The stored pumps as a table. Record counts start unknown ("…") and are filled in as they arrive.
class PatientListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Numbers for the count and age columns, texts elsewhere, so sorting goes by value.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int unknownCount = -1;

    explicit PatientListModel(const QList<PatientRow> &rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString bodyCode(int row) const;
    // Whether the row's body code or user name contains foldedKey (already folded for search).
    bool matches(int row, const QString &foldedKey) const;
    // Whether the row's body code or user name is foldedKey as a whole.
    bool matchesWhole(int row, const QString &foldedKey) const;

    void setCounts(int table, const RecordCountReader::Counts &counts);
    // Pumps still without a count in table have no records there.
    void finishCounts(int table);

private:
    struct Entry {
        PatientRow patient;
        QString foldedCode;
        QString foldedName;
        std::array<int, PatientColumn::Count - PatientColumn::FirstCount> counts;
    };
    QList<Entry> m_entries;
    QHash<QString, int> m_rowOfCode;
};
