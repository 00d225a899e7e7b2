#pragma once

#include "recyclebin.h"

#include <QDialog>

#include <functional>
#include <memory>

class PumpStore;

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

// What deletes and overwrites removed, newest first; 恢复 puts the chosen entry's rows back,
// 永久删除 (asked first) removes it for good. Restoring into a pump now registered to another
// user asks first, naming both. A refused change (a role that may only read) says
// why and changes nothing.
class RecycleBinDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecycleBinDialog(std::shared_ptr<PumpStore> store, QWidget *parent = nullptr);

signals:
    // The pump's rows are back: the caller shows it.
    void restored(const QString &bodyCode);

private:
    void load();
    void updateButtons();
    // The chosen entry; null when none is.
    const RecycleBin::Entry *chosen() const;
    void restoreChosen();
    // Asked when the pump is now registered to another user; 否 is the default.
    bool confirmOtherUser(const RecycleBin::Entry &entry, const QString &nowRegistered);
    void purgeChosen();
    // Runs work on a connection of a store thread while the dialog goes on drawing and says it waits.
    bool onStoreThread(const std::function<bool(PumpDatabase &)> &work);

    QTableView *m_table;
    QLabel *m_status;
    QStandardItemModel *m_model;
    QPushButton *m_restore;
    QPushButton *m_purge;
    QList<RecycleBin::Entry> m_entries;
    std::shared_ptr<PumpStore> m_store;
};
