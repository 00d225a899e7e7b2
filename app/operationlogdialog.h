#pragma once

#include <QDialog>
#include <memory>

class PumpStore;

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// Who changed which pump and when, newest first, read-only; narrowed by typing part of a body code.
class OperationLogDialog : public QDialog
{
    Q_OBJECT
public:
    explicit OperationLogDialog(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr);

private:
    void load();
    void showCount();

    QLineEdit *m_bodyCode;
    QTableView *m_table;
    QLabel *m_status;
    QStandardItemModel *m_lines;
    QSortFilterProxyModel *m_shown;
    bool m_loaded = false;
    std::shared_ptr<PumpStore> m_store;
};
