#include "recordtable.h"

#include "recordrowsmodel.h"
#include "recordsortproxy.h"
#include "selectiontext.h"

#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTableView>

RecordTable::RecordTable(QTableView *view, RecordRowsModel *records)
    : QObject(view), m_view(view), m_records(records), m_sorted(new RecordSortProxy(records->tableName(), this)),
      m_count(new QLabel)
{
    m_sorted->setSourceModel(records);
    // Every row of a shown pump has the same body code, and 序号 numbers the rows already.
    view->verticalHeader()->hide();
    // Storage order until the user sorts: no column is marked before the first header click.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->setSortingEnabled(true);
    // Tab leaves the table for the next one instead of walking its cells.
    view->setTabKeyNavigation(false);

    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->installEventFilter(this);
    addAction(QStringLiteral("复制"), QKeySequence::Copy, [this] { copySelection(); });
    addAction(QStringLiteral("按本列升序排列"), {}, [this] { m_view->sortByColumn(m_view->currentIndex().column(), Qt::AscendingOrder); });
    addAction(QStringLiteral("按本列降序排列"), {}, [this] { m_view->sortByColumn(m_view->currentIndex().column(), Qt::DescendingOrder); });
    addAction(QStringLiteral("按存储顺序排列"), {}, [this] { m_view->sortByColumn(-1, Qt::AscendingOrder); });

    m_count->setObjectName(view->objectName() + QStringLiteral("_count"));
    if (auto *grid = qobject_cast<QGridLayout *>(view->parentWidget()->layout()))
        grid->addWidget(m_count, 1, 0);
    connect(records, &QAbstractItemModel::modelReset, this, &RecordTable::showFirstRows);
    connect(records, &QAbstractItemModel::rowsInserted, this, &RecordTable::updateCount);
    connect(records, &QAbstractItemModel::rowsRemoved, this, &RecordTable::updateCount);
}

QAbstractItemModel *RecordTable::sorted() const
{
    return m_sorted;
}

void RecordTable::addAction(const QString &text, const QKeySequence &keys, const std::function<void()> &run)
{
    auto *action = new QAction(text, m_view);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, run);
    m_view->addAction(action);
}

bool RecordTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            openMenuAtCurrentCell();
            return true;
        }
        // The view's own Ctrl+C copies the current cell alone, without its header; it gets the key
        // whenever the shortcut does not, as while the window is not active.
        if (key->matches(QKeySequence::Copy)) {
            copySelection();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RecordTable::openMenuAtCurrentCell()
{
    const QModelIndex current = m_view->currentIndex();
    const QPoint at = current.isValid() ? m_view->visualRect(current).center() : QPoint(0, 0);
    QMenu menu;
    menu.addActions(m_view->actions());
    menu.exec(m_view->viewport()->mapToGlobal(at));
}

void RecordTable::copySelection() const
{
    QModelIndexList cells = m_view->selectionModel() ? m_view->selectionModel()->selectedIndexes() : QModelIndexList();
    if (cells.isEmpty() && m_view->currentIndex().isValid())
        cells << m_view->currentIndex();
    if (!cells.isEmpty())
        QGuiApplication::clipboard()->setText(selectionText(*m_sorted, cells));
}

void RecordTable::showFirstRows()
{
    updateCount();
    // Another pump starts at its first rows, not where the previous one was scrolled to.
    m_view->scrollToTop();
    m_view->horizontalScrollBar()->setValue(0);
}

void RecordTable::showDay(const QDate &day)
{
    m_sorted->setDay(day);
    updateCount();
    m_view->scrollToTop();
}

void RecordTable::updateCount()
{
    const QString all = QStringLiteral("共 %1 条").arg(m_records->rowCount());
    m_count->setText(m_sorted->day().isValid() ? QStringLiteral("当日 %1 条 / %2").arg(m_sorted->rowCount()).arg(all)
                                               : all);
}
