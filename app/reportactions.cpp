#include "reportactions.h"
#include "chosenpump.h"

#include "csvexport.h"
#include "exchangerecords.h"
#include "filenamepart.h"
#include "nightscoutupload.h"
#include "pumpdatabase.h"
#include "reportdocument.h"
#include "reportpdf.h"
#include "reportrangedialog.h"
#include "storethread.h"
#include "xlsxexport.h"
#include "pumpstore.h"

#include <QAction>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimeZone>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>

static const QString reportTitle = QStringLiteral("打印报告");
static const QString exportTitle = QStringLiteral("导出");
static const QString tablesTitle = QStringLiteral("导出表格");

static const QList<ExchangeFiles::Format> exchangeFormats{ExchangeFiles::Format::Fhir, ExchangeFiles::Format::Nightscout,
                                                          ExchangeFiles::Format::Tidepool};

// The menu entry's words, also the title of its dialogs.
static QString exchangeName(ExchangeFiles::Format format)
{
    switch (format) {
    case ExchangeFiles::Format::Fhir: return QStringLiteral("导出FHIR R4");
    case ExchangeFiles::Format::Nightscout: return QStringLiteral("导出Nightscout");
    case ExchangeFiles::Format::Tidepool: return QStringLiteral("导出Tidepool");
    }
    return {};
}

// The menu's key, unique in 记录查看.
static QString exchangeKey(ExchangeFiles::Format format)
{
    switch (format) {
    case ExchangeFiles::Format::Fhir: return QStringLiteral("(&F)");
    case ExchangeFiles::Format::Nightscout: return QStringLiteral("(&N)");
    case ExchangeFiles::Format::Tidepool: return QStringLiteral("(&I)");
    }
    return {};
}

ReportActions::ReportActions(std::shared_ptr<PumpStore> store, QWidget *window, QMenu *menu, QAction *before, QToolBar *toolBar,
                             const ChosenPump *chosen)
    : QObject(window), m_window(window), m_chosen(chosen), m_store(std::move(store))
{
    m_preview = new QAction(QIcon(QStringLiteral(":/images/report.png")), QStringLiteral("打印预览(&W)..."), this);
    m_print = new QAction(QStringLiteral("打印(&P)..."), this);
    m_print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_pdf = new QAction(QStringLiteral("导出PDF(&E)..."), this);
    m_csv = new QAction(QStringLiteral("导出表格(&T)..."), this);
    for (const ExchangeFiles::Format format : exchangeFormats) {
        QAction *action = new QAction(exchangeName(format) + exchangeKey(format) + QStringLiteral("..."), this);
        connect(action, &QAction::triggered, this, [this, format] { exportExchange(format); });
        m_exchange << action;
    }

    menu->insertSeparator(before);
    menu->insertActions(before, QList<QAction *>{m_preview, m_print, m_pdf, m_csv} + m_exchange);
    toolBar->addAction(m_preview);

    connect(m_preview, &QAction::triggered, this, &ReportActions::preview);
    connect(m_print, &QAction::triggered, this, &ReportActions::print);
    connect(m_pdf, &QAction::triggered, this, &ReportActions::exportPdf);
    connect(m_csv, &QAction::triggered, this, &ReportActions::exportCsv);
    connect(chosen, &ChosenPump::changed, this, &ReportActions::updateEnabled);
    updateEnabled();
}

void ReportActions::setRangeSource(const std::function<RangeRequest()> &source)
{
    m_rangeSource = source;
}

std::optional<RangeRequest> ReportActions::askRange(const PumpRecords &data)
{
    ReportRangeDialog dialog(data, m_rangeSource ? m_rangeSource() : RangeRequest{}, m_window);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

std::optional<RangeRequest> ReportActions::loadWithRange(PumpRecords *data)
{
    if (!load(data))
        return std::nullopt;
    return askRange(*data);
}

void ReportActions::updateEnabled()
{
    const bool chosen = m_chosen->isChosen();
    for (QAction *action : QList<QAction *>{m_preview, m_print, m_pdf, m_csv} + m_exchange)
        action->setEnabled(chosen);
}

void ReportActions::announce(const QString &message, const QString &folder)
{
    auto *window = qobject_cast<QMainWindow *>(m_window);
    if (!window)
        return;
    QStatusBar *bar = window->statusBar();
    auto *open = bar->findChild<QPushButton *>(QStringLiteral("openExportFolder"));
    if (!open) {
        open = new QPushButton(QStringLiteral("打开所在文件夹"));
        open->setObjectName(QStringLiteral("openExportFolder"));
        open->setFlat(true);
        bar->addPermanentWidget(open);
        // The button belongs to the message: another message takes it away.
        connect(bar, &QStatusBar::messageChanged, open, [bar, open] {
            if (bar->currentMessage() != open->property("message").toString())
                open->hide();
        });
        connect(open, &QPushButton::clicked, open,
                [open] { QDesktopServices::openUrl(QUrl::fromLocalFile(open->property("folder").toString())); });
    }
    open->setProperty("message", message);
    open->setProperty("folder", folder);
    bar->showMessage(message);
    open->show();
}

void ReportActions::warn(const QString &title, const QString &text)
{
    QMessageBox::warning(m_window, title, text);
}

bool ReportActions::load(PumpRecords *data)
{
    const QString bodyCode = m_chosen->bodyCode();
    QString error;
    ReadResult read = ReadResult::DatabaseError;
    // A report reads every row of the pump: the window goes on drawing while a server takes its time.
    StoreThread::run(m_store, [&](const std::shared_ptr<PumpStore> &work) {
        PumpDatabase db(work);
        db.open();
        read = readPumpRecords(db, bodyCode, data, &error);
    });
    switch (read) {
    case ReadResult::Found:
        return true;
    case ReadResult::UnknownPump:
        warn(reportTitle, QStringLiteral("数据库中没有机身码为“%1”的记录。").arg(bodyCode));
        return false;
    case ReadResult::DatabaseError:
        warn(reportTitle, QStringLiteral("读取记录失败：%1").arg(error));
        return false;
    }
    return false;
}

void ReportActions::preview()
{
    PumpRecords data;
    const std::optional<RangeRequest> range = loadWithRange(&data);
    if (!range)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dialog(&printer, m_window);
    dialog.setWindowTitle(QStringLiteral("打印预览 - 机身码 %1").arg(data.bodyCode));
    const QDateTime printedAt = QDateTime::currentDateTime();
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&](QPrinter *target) { paintReport(*target, data, printedAt, *range); });
    // A page as wide as the window can show it reads; the whole page at once is a thumbnail.
    if (auto *pages = dialog.findChild<QPrintPreviewWidget *>())
        pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    dialog.exec();
}

void ReportActions::print()
{
    PumpRecords data;
    const std::optional<RangeRequest> range = loadWithRange(&data);
    if (!range)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, m_window);
    dialog.setWindowTitle(reportTitle);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!paintReport(printer, data, QDateTime::currentDateTime(), *range))
        warn(reportTitle, QStringLiteral("打印失败：无法使用所选打印机。"));
}

bool ReportActions::confirmOverwrite(const QStringList &existing)
{
    if (existing.isEmpty())
        return true;
    const QString list = QDir::toNativeSeparators(existing.join(QLatin1Char('\n')));
    return QMessageBox::question(m_window, exportTitle, QStringLiteral("以下文件已存在：\n%1\n\n要覆盖吗？").arg(list),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void ReportActions::exportPdf()
{
    PumpRecords data;
    const std::optional<RangeRequest> range = loadWithRange(&data);
    if (!range)
        return;
    const QString suggested = QDir::current().filePath(QStringLiteral("报告_%1.pdf").arg(fileNamePart(data.bodyCode)));
    // The dialog's own overwrite question is replaced by ours, which says which file.
    const QString path = QFileDialog::getSaveFileName(m_window, QStringLiteral("导出PDF"), suggested,
                                                      QStringLiteral("PDF 文件 (*.pdf)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty() || !confirmOverwrite(QFileInfo::exists(path) ? QStringList{path} : QStringList{}))
        return;
    QString error;
    if (!writeReportPdf(path, data, QDateTime::currentDateTime(), &error, *range))
        warn(exportTitle, error);
    else
        announce(QStringLiteral("已导出：%1").arg(QDir::toNativeSeparators(path)), QFileInfo(path).absolutePath());
}

void ReportActions::exportCsv()
{
    PumpRecords data;
    if (!load(&data))
        return;
    QMessageBox choice(QMessageBox::Question, tablesTitle, QStringLiteral("机身码 %1 的表格导出为：").arg(data.bodyCode),
                       QMessageBox::Cancel, m_window);
    QPushButton *workbook = choice.addButton(QStringLiteral("一个表格文件（.xlsx）"), QMessageBox::AcceptRole);
    QPushButton *csv = choice.addButton(QStringLiteral("每表一个 CSV 文件"), QMessageBox::AcceptRole);
    choice.setDefaultButton(workbook);
    choice.exec();
    if (choice.clickedButton() == workbook)
        exportWorkbook(data);
    else if (choice.clickedButton() == csv)
        exportCsvFiles(data);
}

void ReportActions::exportWorkbook(const PumpRecords &data)
{
    // Its 概览 covers a range as the report's does.
    const std::optional<RangeRequest> range = askRange(data);
    if (!range)
        return;
    const QString suggested = QDir::current().filePath(XlsxExport::suggestedFileName(data.bodyCode));
    const QString path = QFileDialog::getSaveFileName(m_window, tablesTitle, suggested,
                                                      QStringLiteral("表格文件 (*.xlsx)"), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty() || !confirmOverwrite(QFileInfo::exists(path) ? QStringList{path} : QStringList{}))
        return;
    QString error;
    if (!XlsxExport::write(path, data, &error, *range))
        warn(exportTitle, error);
    else
        announce(QStringLiteral("已导出：%1").arg(QDir::toNativeSeparators(path)), QFileInfo(path).absolutePath());
}

void ReportActions::exportCsvFiles(const PumpRecords &data)
{
    const QString folder = QFileDialog::getExistingDirectory(m_window, QStringLiteral("导出表格到文件夹"), QDir::currentPath());
    if (folder.isEmpty() || !confirmOverwrite(CsvExport::existingFiles(folder, data)))
        return;
    QString error;
    if (!CsvExport::write(folder, data, &error))
        warn(exportTitle, error);
    else
        announce(QStringLiteral("已导出 %1 个 CSV 文件（%2_*.csv）到：%3")
                     .arg(data.tables().size())
                     .arg(data.bodyCode, QDir::toNativeSeparators(folder)),
                 folder);
}

void ReportActions::exportExchange(ExchangeFiles::Format format)
{
    PumpRecords data;
    const std::optional<RangeRequest> range = loadWithRange(&data);
    if (!range)
        return;
    const QString title = exchangeName(format);
    const QString suffix = format == ExchangeFiles::Format::Fhir ? QStringLiteral("fhir") : QStringLiteral("tidepool");
    const QString target =
        format == ExchangeFiles::Format::Nightscout
            ? QFileDialog::getExistingDirectory(m_window, QStringLiteral("导出Nightscout文件到文件夹"), QDir::currentPath())
            : QFileDialog::getSaveFileName(
                  m_window, title,
                  QDir::current().filePath(QStringLiteral("%1_%2.json").arg(fileNamePart(data.bodyCode), suffix)),
                  QStringLiteral("JSON 文件 (*.json)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (target.isEmpty() || !confirmOverwrite(ExchangeFiles::existingFiles(format, target)))
        return;
    ExchangeSummary summary;
    QString error;
    if (!ExchangeFiles::write(format, target, data, *range, &summary, &error)) {
        warn(title, error);
        return;
    }
    QMessageBox done(QMessageBox::Information, title,
                     QStringLiteral("机身码 %1 的记录已导出到：\n%2\n\n%3")
                         .arg(data.bodyCode, QDir::toNativeSeparators(target), summary.text()),
                     QMessageBox::Ok, m_window);
    QPushButton *upload = format == ExchangeFiles::Format::Nightscout
                              ? done.addButton(QStringLiteral("上传到 Nightscout..."), QMessageBox::ActionRole)
                              : nullptr;
    done.exec();
    if (upload && done.clickedButton() == upload)
        uploadToNightscout(data, *range);
}

void ReportActions::uploadToNightscout(const PumpRecords &data, const RangeRequest &range)
{
    const QString title = QStringLiteral("上传到 Nightscout");
    bool ok = false;
    const QString site = QInputDialog::getText(m_window, title, QStringLiteral("站点网址（如 https://example.org/）："),
                                               QLineEdit::Normal, QString(), &ok)
                             .trimmed();
    if (!ok || site.isEmpty())
        return;
    const QString secret = QInputDialog::getText(m_window, title, QStringLiteral("API 密钥（只用于这次上传，不保存）："),
                                                 QLineEdit::Password, QString(), &ok);
    if (!ok || secret.isEmpty())
        return;
    const NightscoutExport::Files files =
        NightscoutExport::files(data, exchangeRecords(data, range, QTimeZone::systemTimeZoneId()));
    QString error;
    if (!NightscoutUpload::send(QUrl::fromUserInput(site), secret, files, &error)) {
        warn(title, QStringLiteral("上传失败：%1").arg(error));
        return;
    }
    QMessageBox::information(m_window, title,
                             QStringLiteral("已上传 %1 条记录和泵设置到 %2。再次上传同样的记录不会重复。")
                                 .arg(files.treatments.size())
                                 .arg(site));
}
