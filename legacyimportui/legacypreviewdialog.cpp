#include "legacypreviewdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <numeric>

namespace {

enum Column { BodyCode, UserName, DownloadTime, FirstRecordTable };

constexpr int shownWidth = 1000;
constexpr int shownHeight = 560;

QString totalsText(const LegacyPreview &preview)
{
    using Status = LegacyPump::Status;
    QStringList perTable;
    const QList<int> newRecords = preview.recordTotals(Status::New);
    const QList<int> storedRecords = preview.recordTotals(Status::Stored);
    for (int table = 0; table < newRecords.size(); ++table)
        perTable << QStringLiteral("%1 %2 条").arg(LegacyPreview::recordTables().at(table)).arg(newRecords.at(table) + storedRecords.at(table));
    QString text = QStringLiteral("共 %1 台泵：新泵 %2 台，已有（将合并）%3 台，有问题 %4 台。待导入记录：%5。")
                       .arg(preview.pumps.size())
                       .arg(preview.count(Status::New))
                       .arg(preview.count(Status::Stored))
                       .arg(preview.count(Status::Problem))
                       .arg(perTable.join(QStringLiteral("，")));
    text += QStringLiteral("\n已有的泵只补充尚无的记录，不替换、不删除任何数据；Access 文件不作任何改动。");
    for (const QString &note : preview.notes)
        text += QLatin1Char('\n') + note;
    return text;
}

} // namespace

LegacyPreviewDialog::LegacyPreviewDialog(const LegacyPreview &preview, const QString &accessFile,
                                         const QString &database, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LegacyPreviewDialog"));
    setWindowTitle(QStringLiteral("导入旧版数据库"));
    auto *layout = new QVBoxLayout(this);
    auto *files = new QLabel(QStringLiteral("旧版数据库（Access）文件：%1\n导入到当前%2").arg(accessFile, database));
    files->setObjectName(QStringLiteral("label_files"));
    files->setWordWrap(true);
    files->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(files);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget_pumps"));
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTabKeyNavigation(false);
    fillTable(preview);
    layout->addWidget(m_table, 1);

    auto *totals = new QLabel(totalsText(preview));
    totals->setObjectName(QStringLiteral("label_totals"));
    totals->setWordWrap(true);
    layout->addWidget(totals);

    auto *buttons = new QDialogButtonBox(this);
    auto *import = buttons->addButton(QStringLiteral("导入"), QDialogButtonBox::AcceptRole);
    import->setObjectName(QStringLiteral("btnImport"));
    auto *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    import->setEnabled(preview.count(LegacyPump::Status::Problem) < preview.pumps.size());
    import->setDefault(import->isEnabled());
    cancel->setDefault(!import->isEnabled());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(shownWidth, shownHeight);
}

void LegacyPreviewDialog::fillTable(const LegacyPreview &preview)
{
    const QStringList &recordTables = LegacyPreview::recordTables();
    QStringList headers{QStringLiteral("机身码"), QStringLiteral("使用者"), QStringLiteral("下载时间")};
    headers << recordTables << QStringLiteral("导入");
    const int statusColumn = FirstRecordTable + int(recordTables.size());
    m_table->setColumnCount(int(headers.size()));
    m_table->setHorizontalHeaderLabels(headers);
    m_table->setRowCount(int(preview.pumps.size()));
    for (int row = 0; row < preview.pumps.size(); ++row) {
        const LegacyPump &pump = preview.pumps.at(row);
        m_table->setItem(row, BodyCode, new QTableWidgetItem(pump.bodyCode));
        m_table->setItem(row, UserName, new QTableWidgetItem(pump.userName));
        m_table->setItem(row, DownloadTime, new QTableWidgetItem(pump.downloadTime));
        for (int table = 0; table < recordTables.size(); ++table) {
            auto *count = new QTableWidgetItem(QString::number(pump.records.at(table)));
            count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, FirstRecordTable + table, count);
        }
        QString status = LegacyPreview::statusText(pump.status);
        if (pump.status == LegacyPump::Status::Problem)
            status += QStringLiteral("：") + pump.problem;
        auto *statusItem = new QTableWidgetItem(status);
        statusItem->setToolTip(status);
        m_table->setItem(row, statusColumn, statusItem);
    }
    m_table->resizeColumnsToContents();
    m_table->horizontalHeader()->setStretchLastSection(true);
}
