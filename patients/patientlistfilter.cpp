/*
 * Narrows and sorts the patient rows by calling back into the source model, which holds the folded
 * texts that the folded key is compared with.
 */
#include "patientlistfilter.h"

#include "patientlistmodel.h"
#include "searchfold.h"

PatientListFilter::PatientListFilter(PatientListModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    setSourceModel(source);
    setSortRole(PatientListModel::SortRole);
}

void PatientListFilter::setSearchText(const QString &text)
{
    // Texts that fold alike, such as "Wang" and "ＷＡＮＧ", keep the current rows.
    const QString key = foldForSearch(text);
    if (key == m_key)
        return;
    m_key = key;
    invalidateRowsFilter();
}

QString PatientListFilter::bodyCode(int row) const
{
    return m_source->bodyCode(mapToSource(index(row, 0)).row());
}

int PatientListFilter::bestRow() const
{
    // An empty key would equal the folded name of a pump stored without one.
    if (!m_key.isEmpty())
        for (int row = 0; row < rowCount(); ++row)
            if (m_source->matchesWhole(mapToSource(index(row, 0)).row(), m_key))
                return row;
    return rowCount() > 0 ? 0 : -1;
}

bool PatientListFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return m_key.isEmpty() || m_source->matches(sourceRow, m_key);
}
