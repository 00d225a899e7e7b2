/*
 * Sizes and draws cells by their shortened text, remembering each measured size by that text. The
 * cache holds sizes for one font at a time.
 */
#include "cachedsizedelegate.h"

#include "showntext.h"

QSize CachedSizeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Another font measures anew; so does a cache grown large over many pumps.
    if (option.font != m_font || m_sizes.size() > 20000) {
        m_sizes.clear();
        m_font = option.font;
    }
    const QString text = shownText(index.data(Qt::DisplayRole).toString());
    auto found = m_sizes.constFind(text);
    if (found != m_sizes.constEnd())
        return *found;
    // The base class measures through initStyleOption, so the size belongs to the same shortened
    // text that is used as key.
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_sizes.insert(text, size);
    return size;
}

void CachedSizeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = shownText(option->text);
}
