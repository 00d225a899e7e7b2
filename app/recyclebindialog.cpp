#include "recyclebindialog.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "removalquestion.h"
#include "storethread.h"
#include "pumpstore.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Columns of the table, in the order of the titles below.
enum Column : int { Time, Workstation, SystemUser, BodyCode, UserName, Removal, Rows, Count };

// Same order as Column and the header labels; the last cell is text put together from the entry's
// row counts.
QStringList cells(const RecycleBin::Entry &entry)
{
    return {entry.time,     entry.workstation, entry.systemUser, entry.bodyCode,
            entry.userName, entry.removal,     RecycleBin::rowCountsText(entry)};
}
} // namespace

RecycleBinDialog::RecycleBinDialog(std::shared_ptr<PumpStore> store, QWidget *parent)
    : QDialog(parent), m_table(new QTableView), m_status(new QLabel),
      m_model(new QStandardItemModel(0, Column::Count, this)), m_restore(new QPushButton(QStringLiteral("恢复"))),
      m_purge(new QPushButton(QStringLiteral("永久删除"))), m_store(std::move(store))
{
    setWindowTitle(QStringLiteral("回收站"));
    m_model->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("工作站"), QStringLiteral("用户"),
                                        QStringLiteral("机身码"), QStringLiteral("使用者"), QStringLiteral("操作"),
                                        QStringLiteral("行数")});
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    m_restore->setObjectName(QStringLiteral("restoreButton"));
    m_purge->setObjectName(QStringLiteral("purgeButton"));
    // Only a click restores or purges: Enter closes nothing and changes nothing.
    m_restore->setAutoDefault(false);
    m_purge->setAutoDefault(false);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(m_restore, QDialogButtonBox::ActionRole);
    buttons->addButton(m_purge, QDialogButtonBox::ActionRole);
    QPushButton *close = buttons->addButton(QDialogButtonBox::Close);
    close->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_restore, &QPushButton::clicked, this, &RecycleBinDialog::restoreChosen);
    connect(m_purge, &QPushButton::clicked, this, &RecycleBinDialog::purgeChosen);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RecycleBinDialog::updateButtons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(900, 400);
    load();
}

void RecycleBinDialog::load()
{
    m_model->removeRows(0, m_model->rowCount());
    m_entries.clear();
    QString error;
    if (!onStoreThread([&](PumpDatabase &database) {
            if (RecycleBin::list(database, &m_entries))
                return true;
            error = database.lastError();
            return false;
        })) {
        m_status->setText(QStringLiteral("无法读取%1：%2").arg(LogTables::recycleBin, error));
        updateButtons();
        return;
    }
    for (const RecycleBin::Entry &entry : std::as_const(m_entries)) {
        QList<QStandardItem *> row;
        for (const QString &cell : cells(entry)) {
            auto *item = new QStandardItem(cell);
            // The rows per table are longer than the column.
            item->setToolTip(cell);
            row << item;
        }
        m_model->appendRow(row);
    }
    m_table->resizeColumnsToContents();
    m_status->setText(m_entries.isEmpty() ? QStringLiteral("回收站是空的") : QStringLiteral("共 %1 项").arg(m_entries.size()));
    if (!m_entries.isEmpty())
        m_table->selectRow(0);
    updateButtons();
}

// The pointer goes into m_entries and is valid until the next load(). The table is not sorted or
// filtered, so its row number serves as the index; a row beyond the entries gives null.
const RecycleBin::Entry *RecycleBinDialog::chosen() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_entries.size())
        return nullptr;
    return &m_entries.at(rows.first().row());
}

void RecycleBinDialog::updateButtons()
{
    const bool any = chosen() != nullptr;
    m_restore->setEnabled(any);
    m_purge->setEnabled(any);
}

void RecycleBinDialog::restoreChosen()
{
    const RecycleBin::Entry *entry = chosen();
    if (!entry)
        return;
    const RecycleBin::Entry kept = *entry;
    const QString failed = QStringLiteral("恢复失败");
    QString nowRegistered;
    QString told;
    if (!onStoreThread([&](PumpDatabase &database) {
            if (RecycleBin::storedUserName(database, kept.bodyCode, &nowRegistered))
                return true;
            told = database.failureText(failed);
            return false;
        })) {
        QMessageBox::warning(this, QStringLiteral("恢复"), told);
        return;
    }
    if (RecycleBin::belongsToAnother(kept, nowRegistered) && !confirmOtherUser(kept, nowRegistered))
        return;
    if (!onStoreThread([&](PumpDatabase &database) {
            const bool restored = RecycleBin::restore(database, kept, nowRegistered);
            told = restored ? database.successText(QStringLiteral("已恢复机身码 %1 的记录").arg(kept.bodyCode))
                            : database.failureText(failed);
            return restored;
        })) {
        QMessageBox::warning(this, QStringLiteral("恢复"), told);
        return;
    }
    load();
    m_status->setText(told);
    emit restored(kept.bodyCode);
}

bool RecycleBinDialog::confirmOtherUser(const RecycleBin::Entry &entry, const QString &nowRegistered)
{
    const QString was = RecycleBin::shownUserName(entry.userName);
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, QStringLiteral("恢复"),
        QStringLiteral("这一项是使用者 %1 的记录，机身码 %2 现在登记的使用者是 %3。\r\n"
                       "恢复后%1的记录会并入%3的记录中。确定恢复吗？")
            .arg(was, entry.bodyCode, nowRegistered),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No); // one patient's records under another's name
    return answer == QMessageBox::Yes;
}

void RecycleBinDialog::purgeChosen()
{
    const RecycleBin::Entry *entry = chosen();
    if (!entry)
        return;
    const RecycleBin::Entry kept = *entry;
    if (!confirmRemoval(this, QStringLiteral("永久删除"),
                        QStringLiteral("永久删除后不能再恢复。\r\n确定永久删除机身码:%1于 %2 %3的记录吗？")
                            .arg(kept.bodyCode, kept.time, kept.removal)))
        return;
    QString told;
    if (!onStoreThread([&](PumpDatabase &database) {
            if (RecycleBin::purge(database, kept))
                return true;
            told = database.failureText(QStringLiteral("永久删除失败"));
            return false;
        })) {
        QMessageBox::warning(this, QStringLiteral("永久删除"), told);
        return;
    }
    load();
}

bool RecycleBinDialog::onStoreThread(const std::function<bool(PumpDatabase &)> &work)
{
    m_status->setText(QStringLiteral("正在等待数据库…"));
    bool done = false;
    StoreThread::run(m_store, [&](const std::shared_ptr<PumpStore> &store) {
        PumpDatabase database(store);
        database.open();
        done = work(database);
    });
    return done;
}
