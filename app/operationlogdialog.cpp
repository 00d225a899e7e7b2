#include "operationlogdialog.h"

#include "logtables.h"
#include "operationlog.h"
#include "pumpdatabase.h"
#include "showntext.h"
#include "pumpstore.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Columns of the table, in the order of the titles below.
enum Column : int { Time, Workstation, SystemUser, DatabaseUser, Operation, BodyCode, Detail, Count };

// The order must match Column and the header labels: the filter finds the body code by its
// position, 5, so a value moved here alone would put another field under that title and filter.
QStringList cells(const OperationLog::Line &line)
{
    return {line.time, line.workstation, line.systemUser, line.databaseUser, line.operation, line.bodyCode, line.detail};
}
} // namespace

OperationLogDialog::OperationLogDialog(std::shared_ptr<PumpStore> store, QWidget *parent)
    : QDialog(parent), m_bodyCode(new QLineEdit), m_table(new QTableView), m_status(new QLabel),
      m_lines(new QStandardItemModel(0, Column::Count, this)), m_shown(new QSortFilterProxyModel(this)), m_store(std::move(store))
{
    setWindowTitle(QStringLiteral("操作日志"));
    m_lines->setHorizontalHeaderLabels({QStringLiteral("时间"), QStringLiteral("工作站"), QStringLiteral("系统用户"),
                                        QStringLiteral("数据库用户"), QStringLiteral("操作"), QStringLiteral("机身码"),
                                        QStringLiteral("说明")});
    m_shown->setSourceModel(m_lines);
    m_shown->setFilterKeyColumn(Column::BodyCode);
    m_shown->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_bodyCode->setObjectName(QStringLiteral("bodyCodeFilter"));
    m_bodyCode->setPlaceholderText(QStringLiteral("全部机身码"));
    m_bodyCode->setClearButtonEnabled(true);
    auto *label = new QLabel(QStringLiteral("机身码:"));
    label->setBuddy(m_bodyCode);
    connect(m_bodyCode, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_shown->setFilterFixedString(text.trimmed());
        showCount();
    });

    m_table->setModel(m_shown);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Chinese even where Qt's own translations are not installed.
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(label);
    filterRow->addWidget(m_bodyCode, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(900, 500);
    load();
}

void OperationLogDialog::load()
{
    PumpDatabase database(m_store);
    database.open();
    QList<OperationLog::Line> lines;
    if (!OperationLog::read(database, {}, &lines)) {
        m_status->setText(QStringLiteral("无法读取%1：%2").arg(LogTables::operations, database.lastError()));
        return;
    }
    m_loaded = true;
    for (const OperationLog::Line &line : lines) {
        QList<QStandardItem *> row;
        for (const QString &cell : cells(line))
            row << new QStandardItem(shownText(cell));
        m_lines->appendRow(row);
    }
    m_table->resizeColumnsToContents();
    showCount();
}

void OperationLogDialog::showCount()
{
    // A failed read keeps saying so whatever is typed.
    if (m_loaded)
        m_status->setText(QStringLiteral("共 %1 条").arg(m_shown->rowCount()));
}
