#include "csvexport.h"
#include "mainwindow.h"
#include "menuentry.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "pumptables.h"
#include "pumprecords.h"
#include "reportdocument.h"
#include "reportrangedialog.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "teststore.h"
#include "xlsxexport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

} // namespace

class ReportActionsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void menuAndToolBar();
    void disabledWithoutPump();
    void followTheChosenPump();
    void previewOpensAndCloses();
    void printsToPdfPrinter();
    void pumpWithoutParametersRowIsReported();
    void rangeAskedFromTheTabsChoice_data();
    void rangeAskedFromTheTabsChoice();
    void exportTablesAsChosen_data();
    void exportTablesAsChosen();

private:
    QString storePump(int records);

    std::unique_ptr<TestStore> m_store;
};

void ReportActionsTest::init()
{
    m_store = std::make_unique<TestStore>();
}

void ReportActionsTest::cleanup()
{
    m_store.reset();
}

QString ReportActionsTest::storePump(int records)
{
    PumpDatabase db(TestStore::store());
    db.open();
    return storeSamplePump(db, 2, records);
}

void ReportActionsTest::menuAndToolBar()
{
    QVERIFY(!storePump(5).isEmpty());
    MainWindow window(TestStore::store());
    auto *menu = window.findChild<QMenu *>("menu_3");
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : menuName(action));
    QCOMPARE(texts, (QStringList{"查看", "病人列表...", "|", "打印预览...", "打印...", "导出PDF...", "导出表格...",
                                 "导出FHIR R4...", "导出Nightscout...", "导出Tidepool...", "删除当前记录", "|", "下载历史...", "与上次下载比较...",
                                 "操作日志...", "回收站..."}));
    QCOMPARE(actionNamed(window, "打印...")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    // The first buttons and the selector keep their places; the report button comes last.
    auto *toolBar = window.findChild<QToolBar *>("toolBar");
    auto *selector = window.findChild<QComboBox *>();
    const QList<QAction *> buttons = toolBar->actions();
    QCOMPARE(buttons.last(), actionNamed(window, "打印预览..."));
    QCOMPARE(toolBar->widgetForAction(buttons.at(buttons.size() - 4)), selector);
    QVERIFY(!actionNamed(window, "打印预览...")->icon().isNull());
}

void ReportActionsTest::disabledWithoutPump()
{
    TestStore::createSchema();
    MainWindow window(TestStore::store());
    for (const char *text : {"打印预览...", "打印...", "导出PDF...", "导出表格...", "导出FHIR R4...", "导出Nightscout...", "导出Tidepool..."})
        QVERIFY2(!actionNamed(window, text)->isEnabled(), text);
}

// The window's selector chooses the pump; the report's entries and 与上次下载比较... follow it.
void ReportActionsTest::followTheChosenPump()
{
    QVERIFY(!storePump(5).isEmpty());
    MainWindow window(TestStore::store());
    auto *selector = window.findChild<QComboBox *>();
    QVERIFY(selector);
    const QStringList entries{"打印预览...", "导出表格...", "导出Tidepool...", "与上次下载比较..."};
    for (const QString &text : entries)
        QVERIFY2(actionNamed(window, text)->isEnabled(), qPrintable(text));
    selector->setCurrentIndex(-1);
    for (const QString &text : entries)
        QVERIFY2(!actionNamed(window, text)->isEnabled(), qPrintable(text));
    selector->setCurrentIndex(0);
    for (const QString &text : entries)
        QVERIFY2(actionNamed(window, text)->isEnabled(), qPrintable(text));
}

void ReportActionsTest::previewOpensAndCloses()
{
    const QString code = storePump(100);
    MainWindow window(TestStore::store());
    window.show();
    QAction *preview = actionNamed(window, "打印预览...");
    QVERIFY(preview->isEnabled());

    int pagesShown = -1;
    bool seen = false;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    // The dialog is modal: look for it once it is up, note what it shows, close it.
    std::function<void()> poll = [&] {
        // The range comes first, as the 概览 tab shows it.
        if (auto *range = qobject_cast<ReportRangeDialog *>(QApplication::activeModalWidget())) {
            range->accept();
            QTimer::singleShot(20, poll);
            return;
        }
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QTimer::singleShot(20, poll);
            return;
        }
        seen = true;
        pagesShown = dialog->findChild<QPrintPreviewWidget *>()->pageCount();
        // Readable at once: as wide as the window, not a whole page shrunk to a thumbnail.
        zoom = dialog->findChild<QPrintPreviewWidget *>()->zoomMode();
        dialog->reject();
    };
    QTimer::singleShot(0, poll);
    preview->trigger();
    QVERIFY(seen);
    QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);

    PumpDatabase db(TestStore::store());
    db.open();
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(db, code, &data, &error), ReadResult::Found);
    QCOMPARE(pagesShown, reportPageCount(data));
}

void ReportActionsTest::printsToPdfPrinter()
{
#ifdef Q_OS_WIN
    QSKIP("reads the PDF back with poppler-utils, a Linux program that Wine cannot start");
#endif
    const QString code = storePump(100);
    PumpDatabase db(TestStore::store());
    db.open();
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(db, code, &data, &error), ReadResult::Found);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_store->path("printed.pdf"));
    QVERIFY(paintReport(printer, data, QDateTime::currentDateTime()));
    QCOMPARE(ReportRun::pageCount(m_store->path("printed.pdf")), reportPageCount(data));
    QVERIFY(ReportRun::pageText(m_store->path("printed.pdf"), 1).contains(QStringLiteral("机身码：%1").arg(code)));
}

// Whether the pump is stored is the store's one answer: a pump that lost its parameters row is
// still reported, a code with no row anywhere is not.
void ReportActionsTest::pumpWithoutParametersRowIsReported()
{
    const QString code = storePump(12);
    QVERIFY(TestStore::run(m_store->path(), QStringLiteral("delete from %1").arg(PumpTables::parameters)));
    PumpDatabase db(TestStore::store());
    db.open();
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(db, code, &data, &error), ReadResult::Found);
    QVERIFY(data.parameters.rows.isEmpty());
    QCOMPARE(data.bolusRecords.rows.size(), 12);
    QCOMPARE(readPumpRecords(db, code + QStringLiteral("0"), &data, &error), ReadResult::UnknownPump);
}

void ReportActionsTest::rangeAskedFromTheTabsChoice_data()
{
    QTest::addColumn<QString>("tabChoice"); // empty: the tab left as it starts
    QTest::addColumn<QString>("action");
    QTest::newRow("preview, tab untouched") << QString() << "打印预览...";
    QTest::newRow("preview after 最近7天") << "最近7天" << "打印预览...";
    QTest::newRow("print after 全部") << "全部" << "打印...";
    QTest::newRow("PDF after 最近30天") << "最近30天" << "导出PDF...";
}

// Each report action asks for the range, starting from the 概览 tab's choice (最近14天 when
// the tab was never touched), names its days, and a cancel there ends the action.
void ReportActionsTest::rangeAskedFromTheTabsChoice()
{
    QFETCH(QString, tabChoice);
    QFETCH(QString, action);
    QVERIFY(!storePump(40).isEmpty());
    MainWindow window(TestStore::store());
    window.show();
    auto *tabRange = window.findChild<QComboBox *>("comboBox_range");
    QVERIFY(tabRange);
    if (!tabChoice.isEmpty())
        tabRange->setCurrentIndex(tabRange->findText(tabChoice));
    const QString expected = tabChoice.isEmpty() ? QStringLiteral("最近14天") : tabChoice;

    QString offered;
    QString days;
    QStringList later; // any other modal window that came up afterwards
    std::function<void()> poll = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<ReportRangeDialog *>(modal)) {
            offered = dialog->findChild<QComboBox *>("comboBox_range")->currentText();
            days = dialog->findChild<QLabel *>("label_reportDays")->text();
            dialog->reject();
            QTimer::singleShot(100, [&] {
                if (QWidget *other = QApplication::activeModalWidget()) {
                    later << other->metaObject()->className();
                    other->close();
                }
            });
            return;
        }
        QTimer::singleShot(20, poll);
    };
    QTimer::singleShot(0, poll);
    actionNamed(window, action)->trigger();
    QCoreApplication::processEvents();
    QTest::qWait(200);
    QCOMPARE(offered, expected);
    QVERIFY2(QRegularExpression(QStringLiteral("^报告范围：\\d{4}-\\d{2}-\\d{2} 至 \\d{4}-\\d{2}-\\d{2}（\\d+ 天）$")).match(days).hasMatch(),
             qPrintable(days));
    QVERIFY2(later.isEmpty(), qPrintable(later.join(',')));
}

void ReportActionsTest::exportTablesAsChosen_data()
{
    QTest::addColumn<QString>("choice"); // the button pressed in the question
    QTest::addColumn<bool>("workbook"); // a workbook is written, else the CSV files
    QTest::addColumn<bool>("written");
    QTest::newRow("workbook") << QStringLiteral("一个表格文件（.xlsx）") << true << true;
    QTest::newRow("CSV files as before") << QStringLiteral("每表一个 CSV 文件") << false << true;
    QTest::newRow("cancelled") << QStringLiteral("Cancel") << false << false;
}

void ReportActionsTest::exportTablesAsChosen()
{
    QFETCH(QString, choice);
    QFETCH(bool, workbook);
    QFETCH(bool, written);
    const QString code = storePump(5);
    PumpRecords data;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QString error;
        QCOMPARE(readPumpRecords(db, code, &data, &error), ReadResult::Found);
    }
    const QString folder = m_store->path(QStringLiteral("exports"));
    QVERIFY(QDir().mkpath(folder));
    const QString xlsx = QDir(folder).filePath(XlsxExport::suggestedFileName(code));

    MainWindow window(TestStore::store());
    window.show();
    QStringList buttons;
    const auto asked = ModalSteps::whenShown<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *button : box->buttons()) {
            buttons << button->text();
            if (button->text() == choice || (box->standardButton(button) == QMessageBox::Cancel && choice == "Cancel"))
                button->click();
        }
    });
    std::shared_ptr<ModalSteps::Outcome> ranged;
    std::shared_ptr<ModalSteps::Outcome> chosen;
    // The workbook's 概览 covers a range, asked for as the report's is.
    if (written && workbook)
        ranged = ModalSteps::whenShown<ReportRangeDialog>([](ReportRangeDialog *range) { range->accept(); });
    if (written)
        chosen = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *files) {
            // As a user types the name and presses Enter.
            QLineEdit *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            name->setText(workbook ? xlsx : folder);
            QTest::keyClick(name, Qt::Key_Return);
        });
    actionNamed(window, "导出表格...")->trigger();
    QVERIFY(asked->ran);
    QVERIFY2(buttons.contains(QStringLiteral("一个表格文件（.xlsx）")) && buttons.contains(QStringLiteral("每表一个 CSV 文件")),
             qPrintable(buttons.join(',')));
    if (ranged)
        QVERIFY(ranged->ran);
    if (chosen)
        QVERIFY(chosen->ran);
    QCOMPARE(QFileInfo::exists(xlsx), workbook && written);
    QCOMPARE(CsvExport::existingFiles(folder, data).size(), !workbook && written ? data.tables().size() : 0);
    // A written export says so in the status bar, naming the file or the folder, with a way there.
    const QString said = window.statusBar()->currentMessage();
    QCOMPARE(said.startsWith(QStringLiteral("已导出")), written);
    if (written)
        QVERIFY2(said.contains(QDir::toNativeSeparators(workbook ? xlsx : folder)), qPrintable(said));
    auto *open = window.statusBar()->findChild<QPushButton *>(QStringLiteral("openExportFolder"));
    QCOMPARE(open != nullptr && open->isVisible(), written);
}

QTEST_MAIN(ReportActionsTest)
#include "tst_reportactions.moc"
