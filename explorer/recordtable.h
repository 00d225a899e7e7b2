#pragma once

#include <QObject>

#include <functional>

class QAbstractItemModel;
class QDate;
class QKeySequence;
class QLabel;
class RecordRowsModel;
class RecordSortProxy;
class QTableView;

// What a record table offers besides its rows: sorting by a header click or from its context
// menu, copying the selected cells (Ctrl+C or "复制"), and the count of the shown pump's records
// in a small label under it.
class RecordTable : public QObject
{
    Q_OBJECT
public:
    // The label goes into the view's group box, under the view.
    RecordTable(QTableView *view, RecordRowsModel *records);

    // The records in the order the user chose; what the view shows.
    QAbstractItemModel *sorted() const;

    // Shows only the records of day, the count saying so; an invalid day shows them all.
    void showDay(const QDate &day);

    // Puts the selected cells on the clipboard as tab-separated text with a header row.
    void copySelection() const;

protected:
    // The menu key and Shift+F10 open the context menu at the current cell; Ctrl+C copies.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openMenuAtCurrentCell();
    void addAction(const QString &text, const QKeySequence &keys, const std::function<void()> &run);
    void showFirstRows();
    void updateCount();

    QTableView *m_view;
    RecordRowsModel *m_records;
    RecordSortProxy *m_sorted;
    QLabel *m_count;
};
