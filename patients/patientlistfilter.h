#pragma once

#include <QSortFilterProxyModel>

class PatientListModel;

// The patient list as the user sorts it, narrowed to the pumps matching the search text.
class PatientListFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit PatientListFilter(PatientListModel *source, QObject *parent = nullptr);

    void setSearchText(const QString &text);
    QString bodyCode(int row) const;
    // The row Enter should take: the first whose code or name is the search text as a whole,
    // else the first row; -1 when nothing is listed.
    int bestRow() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    PatientListModel *m_source;
    QString m_key;
};
