#include "downloadhistorydialog.h"
#include "downloadlogrows.h"
#include "mainwindow.h"
#include "messageboxanswer.h"
#include "messageboxsequence.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>

namespace {

// Sample pumps built with the same second argument share a body code. The first argument shows up
// as the number of bolus records, so samplePump(5, 2) is this pump with five instead of three.
const SimPump pump = PumpEncoder::samplePump(3, 2);
// Must stay below pump: globals of one source file are built from top to bottom, and this one
// reads the other.
const QString code = QString::fromLatin1(pump.bodyCode);

void appendRow(const QString &bodyCode, const QString &result, const QByteArray &bytes, int minute)
{
    DownloadLog::Entry entry;
    entry.bodyCode = bodyCode;
    entry.start = QDateTime(QDate(2024, 3, 1), QTime(9, minute));
    entry.end = entry.start.addSecs(20);
    entry.workstation = QStringLiteral("前台");
    entry.port = QStringLiteral("COM3");
    entry.result = result;
    entry.byteCount = bytes.size();
    entry.rawBytes = bytes;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(DownloadLog::appendAlone(db, entry));
}

QTableWidget *table(const DownloadHistoryDialog &dialog)
{
    return dialog.findChild<QTableWidget *>();
}

// Matches the whole caption, so trailing dots count. A missing button aborts the program through
// qFatal, which is why callers use the result without a null check.
QPushButton *button(const DownloadHistoryDialog &dialog, const QString &text)
{
    for (QPushButton *candidate : dialog.findChildren<QPushButton *>())
        if (candidate->text() == text)
            return candidate;
    qFatal("no button %s", qPrintable(text));
}

// As a user types a name into the file dialog's field and presses Enter.
void typeFileName(QFileDialog *files, const QString &path)
{
    // The object name belongs to Qt's own widget-based file dialog. A native dialog has no such
    // child, and the check below then fails instead of dereferencing null.
    QLineEdit *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}

// One column's texts from the top row down. A cell without an item would be a null pointer here,
// so the dialog has to fill each cell, even with an empty text.
QStringList column(const QTableWidget *table, int column)
{
    QStringList cells;
    for (int row = 0; row < table->rowCount(); ++row)
        cells << table->item(row, column)->text();
    return cells;
}

} // namespace

class DownloadHistoryTest : public QObject
{
    Q_OBJECT
private slots:
    void listsOnePumpOrAll();
    void rowWithAnotherPumpsBytesMarked();
    void exportWritesTheBytes();
    void exportToAMissingFolderSaysSo();
    void reimportSavesLikeADownload();
    void reimportOfAnIncompleteRowSavesNothing();
    void mainWindowShowsTheReimportedPump();
};

void DownloadHistoryTest::listsOnePumpOrAll()
{
    TestStore store;
    TestStore::createSchema();
    appendRow(code, QStringLiteral("新泵保存"), "a", 1);
    appendRow(QStringLiteral("99999999999"), QStringLiteral("新泵保存"), "b", 2);
    appendRow(QString(), QStringLiteral("通信中断"), "c", 3);
    appendRow(code, QStringLiteral("合并保存"), "d", 4);

    DownloadHistoryDialog dialog(TestStore::store(), code);
    dialog.show();
    QCOMPARE(column(table(dialog), 6), (QStringList{"合并保存", "新泵保存"}));
    QCOMPARE(table(dialog)->item(0, 2)->text(), QStringLiteral("2024-03-01 09:04:00"));
    QCOMPARE(table(dialog)->item(0, 7)->text(), QStringLiteral("1"));
    dialog.findChild<QCheckBox *>()->click();
    QCOMPARE(column(table(dialog), 1), (QStringList{code, "", "99999999999", code}));

    // No pump chosen: the whole log, and nothing to narrow it to.
    DownloadHistoryDialog whole(TestStore::store(), QString());
    QCOMPARE(table(whole)->rowCount(), 4);
    QVERIFY(!whole.findChild<QCheckBox *>()->isEnabled());
}

// A row under this pump's code whose bytes are another pump's is shown as such.
void DownloadHistoryTest::rowWithAnotherPumpsBytesMarked()
{
    TestStore store;
    TestStore::createSchema();
    appendRow(code, QStringLiteral("新泵保存"), PumpEncoder::frames(pump).join(), 1);
    appendRow(code, QStringLiteral("覆盖保存"), PumpEncoder::frames(PumpEncoder::samplePump(3, 7)).join(), 2);
    DownloadHistoryDialog dialog(TestStore::store(), code);
    QCOMPARE(column(table(dialog), 6), (QStringList{"覆盖保存（机身码不符）", "新泵保存"}));
}

void DownloadHistoryTest::exportWritesTheBytes()
{
    TestStore store;
    TestStore::createSchema();
    const QByteArray bytes = PumpEncoder::frames(pump).join() + QByteArray("\0\xff\r\n", 4);
    appendRow(code, QStringLiteral("新泵保存"), bytes, 1);
    DownloadHistoryDialog dialog(TestStore::store(), code);
    dialog.show();
    const QString path = store.path(QStringLiteral("导出.bin"));
    const auto chosen = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *files) {
        QCOMPARE(files->selectedFiles().value(0), store.path(QStringLiteral("%1_20240301_090100.bin").arg(code)));
        typeFileName(files, path);
    });
    button(dialog, QStringLiteral("导出原始数据..."))->click();
    QVERIFY(chosen->ran);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void DownloadHistoryTest::exportToAMissingFolderSaysSo()
{
    TestStore store;
    TestStore::createSchema();
    appendRow(code, QStringLiteral("新泵保存"), "abc", 1);
    DownloadHistoryDialog dialog(TestStore::store(), code);
    dialog.show();
    const QString path = store.path(QStringLiteral("没有的文件夹/x.bin"));
    const auto chosen = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *files) {
        typeFileName(files, path);
    });
    MessageBoxAnswer ok(QMessageBox::Ok);
    button(dialog, QStringLiteral("导出原始数据..."))->click();
    QVERIFY(chosen->ran);
    QVERIFY(ok.seen());
    QVERIFY2(ok.text().startsWith(QStringLiteral("导出失败：")) && ok.text().contains(QStringLiteral("x.bin")),
             qPrintable(ok.text()));
    QVERIFY(!QFile::exists(path));
}

void DownloadHistoryTest::reimportSavesLikeADownload()
{
    TestStore store;
    SimPump earlier = PumpEncoder::samplePump(5, 2);
    // Stored from an earlier download, so the re-imported one is the newer.
    earlier.clock = PumpEncoder::clockAt(QDateTime::currentDateTime().addDays(-30));
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, earlier, QStringLiteral("旧用户")).isEmpty());
    }
    appendRow(code, QStringLiteral("新泵保存"), PumpEncoder::frames(pump).join(), 1);
    DownloadHistoryDialog dialog(TestStore::store(), code);
    dialog.show();
    QSignalSpy reimported(&dialog, &DownloadHistoryDialog::reimported);
    MessageBoxSequence boxes({QMessageBox::Yes, QMessageBox::Ok});
    button(dialog, QStringLiteral("重新导入"))->click();

    QCOMPARE(boxes.answered(), 2);
    QCOMPARE(boxes.at(0).text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？").arg(code));
    QCOMPARE(boxes.at(1).text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("重新导入成功：机身码 %1").arg(code));
    QCOMPARE(reimported.size(), 1);
    QCOMPARE(reimported.first().first().toString(), code);
    QCOMPARE(store.count(PumpTables::bolusRecords), 3);
    QCOMPARE(store.rows(PumpTables::registration).value(0).value(6), QStringLiteral("旧用户"));
    // The new row is listed first.
    QCOMPARE(column(table(dialog), 5), (QStringList{"重新导入（记录1）", "COM3"}));
    QCOMPARE(column(table(dialog), 6), (QStringList{"覆盖保存", "新泵保存"}));
    // The row it names is the one listed with that number.
    QCOMPARE(table(dialog)->horizontalHeaderItem(0)->text(), QStringLiteral("记录号"));
    QCOMPARE(column(table(dialog), 0), (QStringList{"2", "1"}));
    QCOMPARE(downloadLogBytes().value(0), PumpEncoder::frames(pump).join());
}

void DownloadHistoryTest::reimportOfAnIncompleteRowSavesNothing()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(5, 2), QStringLiteral("旧用户")).isEmpty());
    }
    appendRow(code, QStringLiteral("通信中断"), PumpEncoder::frames(pump).mid(0, 5).join(), 1);
    DownloadHistoryDialog dialog(TestStore::store(), code);
    dialog.show();
    QSignalSpy reimported(&dialog, &DownloadHistoryDialog::reimported);
    MessageBoxAnswer ok(QMessageBox::Ok);
    button(dialog, QStringLiteral("重新导入"))->click();

    QVERIFY(ok.seen());
    QCOMPARE(ok.text(), QStringLiteral("数据不完整，未保存。未收到：报警记录"));
    QCOMPARE(reimported.size(), 0);
    QCOMPARE(store.count(PumpTables::bolusRecords), 5);
    QCOMPARE(table(dialog)->rowCount(), 1);
}

void DownloadHistoryTest::mainWindowShowsTheReimportedPump()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(2, 5), QString()).isEmpty());
    }
    // A pump deleted since, or downloaded into another database: only its log row is here.
    appendRow(code, QStringLiteral("新泵保存"), PumpEncoder::frames(pump).join(), 1);
    MainWindow window(TestStore::store());
    window.show();
    auto *selector = window.findChild<QToolBar *>(QStringLiteral("toolBar"))->findChild<QComboBox *>();
    auto *history = window.findChild<QAction *>(QStringLiteral("downloadHistoryAct"));
    QVERIFY(selector && history);
    QCOMPARE(selector->count(), 1);

    int answered = 0;
    const auto steps = ModalSteps::whenShown<DownloadHistoryDialog>([&](DownloadHistoryDialog *dialog) {
        QCOMPARE(table(*dialog)->rowCount(), 0); // the selector's pump has no rows
        dialog->findChild<QCheckBox *>()->click();
        MessageBoxSequence boxes({QMessageBox::Ok});
        button(*dialog, QStringLiteral("重新导入"))->click();
        answered = boxes.answered();
        dialog->accept();
    });
    history->trigger();

    QVERIFY(steps->ran);
    QCOMPARE(answered, 1);
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(selector->currentIndex()), code);
    QCOMPARE(store.count(PumpTables::bolusRecords, QStringLiteral("机身码='%1'").arg(code)), 3);
}

QTEST_MAIN(DownloadHistoryTest)
#include "tst_downloadhistory.moc"
