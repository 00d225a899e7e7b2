#include "downloadhistorydialog.h"

#include "capturedecode.h"
#include "capturefile.h"
#include "capturereplay.h"
#include "historyrows.h"
#include "overwritequestion.h"
#include "questionsonthread.h"
#include "savingtext.h"
#include "storethread.h"
#include "pumpstore.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QString title = QStringLiteral("下载历史");
const QString reimportTitle = QStringLiteral("重新导入");
} // namespace

DownloadHistoryDialog::DownloadHistoryDialog(std::shared_ptr<PumpStore> store, const QString &bodyCode, QWidget *parent)
    : QDialog(parent), m_bodyCode(bodyCode), m_all(new QCheckBox(QStringLiteral("全部下载（含未识别机身码的）"))),
      m_table(new QTableWidget), m_export(new QPushButton(QStringLiteral("导出原始数据..."))),
      m_reimport(new QPushButton(reimportTitle)), m_status(new QLabel), m_database(std::move(store))
{
    setWindowTitle(bodyCode.isEmpty() ? title : QStringLiteral("%1 - 机身码 %2").arg(title, bodyCode));
    resize(900, 420);
    // Without a chosen pump there is only the whole log.
    m_all->setChecked(bodyCode.isEmpty());
    m_all->setEnabled(!bodyCode.isEmpty());
    m_table->setColumnCount(int(HistoryRows::columnTitles().size()));
    m_table->setHorizontalHeaderLabels(HistoryRows::columnTitles());
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto *close = new QPushButton(QStringLiteral("关闭"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_export);
    buttons->addWidget(m_reimport);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_all);
    layout->addWidget(m_table);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(m_all, &QCheckBox::toggled, this, &DownloadHistoryDialog::reload);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &DownloadHistoryDialog::updateButtons);
    connect(m_export, &QPushButton::clicked, this, &DownloadHistoryDialog::exportRawBytes);
    connect(m_reimport, &QPushButton::clicked, this, &DownloadHistoryDialog::reimport);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_database.open();
    reload();
}

// The rows whose bytes decode to another pump's body code than the row names: rows written past
// the program, which the comparisons leave out. The bytes come a slice of rows per select, so a
// pump's history costs one round trip and only one slice's bytes are held at a time.
static QSet<qint64> rowsOfAnotherPump(PumpDatabase &db, const QList<DownloadLog::Entry> &entries)
{
    constexpr qsizetype rowsPerSelect = 100;
    QSet<qint64> found;
    for (qsizetype first = 0; first < entries.size(); first += rowsPerSelect) {
        QList<qint64> numbers;
        for (const DownloadLog::Entry &entry : entries.mid(first, rowsPerSelect))
            if (!entry.bodyCode.isEmpty())
                numbers << entry.number;
        QHash<qint64, QByteArray> bytes;
        if (!DownloadLog::rawBytesOfRows(db, numbers, &bytes))
            continue;
        for (const DownloadLog::Entry &entry : entries.mid(first, rowsPerSelect)) {
            const QString decoded = bytes.contains(entry.number) ? decodeCapture(bytes.value(entry.number)).data.bodyCode : QString();
            if (!decoded.isEmpty() && decoded != entry.bodyCode)
                found << entry.number;
        }
    }
    return found;
}

void DownloadHistoryDialog::reload()
{
    m_table->setRowCount(0);
    m_entries.clear();
    if (!DownloadLog::read(m_database, m_all->isChecked() ? QString() : m_bodyCode, &m_entries))
        m_status->setText(QStringLiteral("读取下载记录失败：%1").arg(m_database.lastError()));
    else
        m_status->setText(QStringLiteral("共 %1 条").arg(m_entries.size()));
    m_table->setRowCount(int(m_entries.size()));
    const QSet<qint64> ofAnotherPump = rowsOfAnotherPump(m_database, m_entries);
    for (int row = 0; row < m_entries.size(); ++row) {
        const QStringList cells = HistoryRows::cells(m_entries.at(row), ofAnotherPump.contains(m_entries.at(row).number));
        for (int column = 0; column < cells.size(); ++column)
            m_table->setItem(row, column, new QTableWidgetItem(cells.at(column)));
    }
    m_table->resizeColumnsToContents();
    if (!m_entries.isEmpty())
        m_table->selectRow(0);
    updateButtons();
}

void DownloadHistoryDialog::updateButtons()
{
    const bool any = chosen() != nullptr;
    m_export->setEnabled(any);
    m_reimport->setEnabled(any);
}

// The pointer leads into m_entries and is valid only until the next reload() clears the list. The
// table's row number is used directly as the list index, so turning on sorting in the table would
// pick the wrong entry.
const DownloadLog::Entry *DownloadHistoryDialog::chosen() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= m_entries.size())
        return nullptr;
    return &m_entries.at(rows.first().row());
}

// Needs a chosen row: chosen() is dereferenced without a check, and both callers test it first.
bool DownloadHistoryDialog::chosenBytes(QByteArray *bytes)
{
    if (DownloadLog::rawBytes(m_database, chosen()->number, bytes))
        return true;
    QMessageBox::warning(this, title, QStringLiteral("读取原始数据失败：%1").arg(m_database.lastError()));
    return false;
}

void DownloadHistoryDialog::exportRawBytes()
{
    if (!chosen())
        return;
    const QString suggested = QDir::current().absoluteFilePath(HistoryRows::exportFileName(*chosen()));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("导出原始数据"), suggested,
                                                      QStringLiteral("原始数据 (*.bin)"));
    QByteArray bytes;
    // An empty path means the file dialog was cancelled. It is tested first, so a cancelled export
    // does not read the bytes.
    if (path.isEmpty() || !chosenBytes(&bytes))
        return;
    QString error;
    if (!writeCaptureFile(path, bytes, &error)) {
        QMessageBox::warning(this, title, QStringLiteral("导出失败：%1").arg(error));
        return;
    }
    m_status->setText(QStringLiteral("已导出 %1 字节到 %2").arg(bytes.size()).arg(QDir::toNativeSeparators(path)));
}

void DownloadHistoryDialog::reimport()
{
    if (!chosen())
        return;
    QByteArray bytes;
    if (!chosenBytes(&bytes))
        return;
    ReplaySource source;
    source.name = QStringLiteral("重新导入（记录%1）").arg(chosen()->number);
    source.olderName = QStringLiteral("重新导入（记录%1，较旧）").arg(chosen()->number);
    source.received = chosen()->end;
    m_status->setText(savingText(m_database.store().url()));
    const FinishQuestions questions = askedOnThreadOf(this, askInBoxes(this));
    ReplayOutcome outcome;
    QString success;
    StoreThread::run(m_database.sharedStore(), [&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase database(work);
        database.open();
        outcome = replayCapture(database, bytes, QString(), source, questions);
        success = database.successText(QStringLiteral("重新导入成功：机身码 %1\n%2")
                                           .arg(outcome.bodyCode, savedSummaryText(outcome.finished)));
    });
    switch (outcome.result) {
    case ReplayOutcome::Result::Saved:
        QMessageBox::information(this, reimportTitle, success);
        break;
    case ReplayOutcome::Result::Incomplete:
        QMessageBox::warning(this, reimportTitle, QStringLiteral("数据不完整，未保存。%1").arg(outcome.reason));
        break;
    case ReplayOutcome::Result::SaveFailed:
        QMessageBox::warning(this, reimportTitle, outcome.reason);
        break;
    case ReplayOutcome::Result::Declined:
    case ReplayOutcome::Result::RenameDeclined:
        break;
    }
    reload();
    if (outcome.result == ReplayOutcome::Result::Saved)
        emit reimported(outcome.bodyCode);
}
