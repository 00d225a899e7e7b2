#pragma once

#include <QFont>
#include <QHash>
#include <QSize>
#include <QStyledItemDelegate>

// Fitting a record table to its contents measures every cell; record tables repeat the same
// few texts (one body code, dates, times, amounts), so each text is laid out only once. A cell
// shows at most a bounded part of its text.
class CachedSizeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    mutable QFont m_font;
    mutable QHash<QString, QSize> m_sizes;
};
