#include "databaseurl.h"
#include "legacyimportrun.h"
#include "mainwindow.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "screenshots.h"
#include "teststore.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QtTest>

namespace {

const QString dataFolder = QStringLiteral(LEGACY_DATA);
// The preview reads the whole Access file first: under the sanitizer, with every core busy, it
// came after more than 20 s once.
constexpr int previewWaitMs = 60000;
constexpr int importWaitMs = 30000;

// The program's own store as a file other than db.mdb.
std::shared_ptr<PumpStore> storeFile(const TestStore &store)
{
    DatabaseUrl url;
    url.backend = DatabaseUrl::Backend::Sqlite;
    url.path = store.path(QStringLiteral("current.db"));
    return std::make_shared<PumpStore>(url);
}

// The older program's file in the working folder as db.mdb, beside the program's own store.
void placeLegacyFile(const QString &fixture)
{
    const QString target = QDir::current().filePath(PumpDatabase::fileName);
    QVERIFY(QFile::copy(QDir(dataFolder).filePath(fixture), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

int storedPumps(const TestStore &store)
{
    return int(TestStore::rowsOfFile(store.path(QStringLiteral("current.db")), PumpTables::parameters).size());
}

void press(QWidget *widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
}

} // namespace

// The import's windows as a person meets them on a display, from the keyboard alone.
class LegacyImportWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void questionAtStartDefaultsToNo();
    void menuPreviewProgressAndSummary();
    void cancelKeepsThePumpsImported();
};

void LegacyImportWindowsTest::questionAtStartDefaultsToNo()
{
    TestStore store;
    placeLegacyFile(QStringLiteral("clinic-2000-text.mdb"));
    const std::shared_ptr<PumpStore> current = storeFile(store);
    Screenshots shots(QStringLiteral(SCREENS_DIR "/question"));
    QString text;
    auto asked = ModalSteps::whenShown<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
        shots.take(QStringLiteral("question-at-start"));
        press(box, Qt::Key_Return);
    });
    {
        MainWindow window(current);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(asked->ran, 10000);
        QVERIFY2(text.contains(QStringLiteral("发现旧版数据库（Access）文件“%1”，是否将其中的记录导入当前数据库？")
                                   .arg(QDir::current().absoluteFilePath(PumpDatabase::fileName))),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("current.db")), qPrintable(text));
        QCOMPARE(storedPumps(store), 0);
    }
    // Answered once, not asked again.
    auto again = ModalSteps::whenShown<QMessageBox>([](QMessageBox *box) { box->reject(); }, 1500);
    MainWindow window(current);
    window.show();
    QTest::qWait(2500); // past the watcher's time, so that it ends within this test
    QVERIFY(!again->ran);
}

void LegacyImportWindowsTest::menuPreviewProgressAndSummary()
{
    TestStore store;
    const std::shared_ptr<PumpStore> current = storeFile(store);
    const QString legacy = store.path(QStringLiteral("old/clinic.mdb"));
    QDir().mkpath(QFileInfo(legacy).path());
    QVERIFY(QFile::copy(QDir(dataFolder).filePath(QStringLiteral("problems.mdb")), legacy));
    Screenshots shots(QStringLiteral(SCREENS_DIR "/menu"));
    MainWindow window(current);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();

    QStringList previewRows;
    QString totals;
    QString summary;
    auto chosen = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTest::keyClicks(name, legacy);
        shots.take(QStringLiteral("file-chooser"));
        // The preview comes from inside the chooser's Return, so it is armed first.
        ModalSteps::whenShown(
            [](QWidget *w) { return w->objectName() == QLatin1String("LegacyPreviewDialog"); },
            [&](QWidget *preview) {
                auto *table = preview->findChild<QTableWidget *>(QStringLiteral("tableWidget_pumps"));
                for (int row = 0; row < table->rowCount(); ++row)
                    previewRows << table->item(row, 0)->text() + QLatin1Char(' ') + table->item(row, table->columnCount() - 1)->text();
                totals = preview->findChild<QLabel *>(QStringLiteral("label_totals"))->text();
                shots.take(QStringLiteral("preview"));
                ModalSteps::whenShown<QMessageBox>([&](QMessageBox *box) {
                    summary = box->text();
                    shots.take(QStringLiteral("summary"));
                    press(box, Qt::Key_Return);
                });
                QVERIFY(preview->findChild<QPushButton *>(QStringLiteral("btnImport"))->isDefault());
                press(table, Qt::Key_Return);
            },
            previewWaitMs);
        press(name, Qt::Key_Return);
    });
    // 文件 → 导入旧版数据库... by the keyboard: the menu bar's first menu, its item before 退出.
    auto *menu = window.menuBar()->actions().value(0)->menu();
    QVERIFY(menu);
    const QList<QAction *> items = menu->actions();
    const int importItem = int(items.indexOf(window.findChild<QAction *>(QStringLiteral("importLegacyAct"))));
    QCOMPARE(items.value(importItem)->text(), QStringLiteral("导入旧版数据库(&I)..."));
    QCOMPARE(items.value(importItem + 1)->objectName(), QStringLiteral("exitAct"));
    // Alt alone puts the menu bar under the keyboard; Down opens its first menu.
    QTest::keyClick(&window, Qt::Key_Alt);
    press(window.menuBar(), Qt::Key_Down);
    QTRY_VERIFY(menu->isVisible());
    shots.take(QStringLiteral("file-menu"));
    // Opened from the keyboard, the menu has its first item chosen.
    QTRY_COMPARE(menu->activeAction(), items.value(0));
    for (int i = 1; i <= importItem; ++i)
        if (!items.at(i)->isSeparator())
            press(menu, Qt::Key_Down);
    QCOMPARE(menu->activeAction(), items.at(importItem));
    press(menu, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!summary.isEmpty(), previewWaitMs + importWaitMs);
    QVERIFY(chosen->ran);

    QVERIFY2(previewRows.contains(QStringLiteral("11111111111 新泵")), qPrintable(previewRows.join('|')));
    QVERIFY2(previewRows.contains(QStringLiteral("aaaaaaaaaaa 有问题：该泵在文件中出现两次（表“仪器参数”）")),
             qPrintable(previewRows.join('|')));
    QVERIFY2(totals.contains(QStringLiteral("新泵 1 台")) && totals.contains(QStringLiteral("有问题 4 台")), qPrintable(totals));
    QVERIFY2(summary.contains(QStringLiteral("新泵 1 台")), qPrintable(summary));
    QCOMPARE(storedPumps(store), 1);
    QTRY_COMPARE(window.findChild<QComboBox *>()->count(), 1);
    shots.take(QStringLiteral("after-import"));
}

void LegacyImportWindowsTest::cancelKeepsThePumpsImported()
{
    TestStore store;
    const std::shared_ptr<PumpStore> current = storeFile(store);
    const QString legacy = store.path(QStringLiteral("large.mdb"));
    QVERIFY(QFile::copy(QDir(dataFolder).filePath(QStringLiteral("large.mdb")), legacy));
    Screenshots shots(QStringLiteral(SCREENS_DIR "/cancel"));
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto preview = ModalSteps::whenShown(
        [](QWidget *w) { return w->objectName() == QLatin1String("LegacyPreviewDialog"); },
        [](QWidget *dialog) { press(dialog, Qt::Key_Return); }, 20000);
    int shownValue = -1;
    auto progress = ModalSteps::whenShown<QProgressDialog>([&](QProgressDialog *dialog) {
        shownValue = dialog->value();
        shots.take(QStringLiteral("progress"));
        press(dialog, Qt::Key_Escape);
    });
    QString summary;
    auto box = ModalSteps::whenShown<QMessageBox>([&](QMessageBox *shown) {
        summary = shown->text();
        shots.take(QStringLiteral("summary-after-cancel"));
        press(shown, Qt::Key_Return);
    });
    QVERIFY(runLegacyImport(&window, current, legacy, QStringLiteral("数据库：current.db")));
    QVERIFY(preview->ran && progress->ran && box->ran);
    const int kept = storedPumps(store);
    QVERIFY2(kept > 0 && kept < 20, qPrintable(QString::number(kept)));
    QVERIFY(shownValue < 20);
    QVERIFY2(summary.contains(QStringLiteral("导入已取消：已导入的泵保留，其余 %1 台未导入。").arg(20 - kept)), qPrintable(summary));
}

QTEST_MAIN(LegacyImportWindowsTest)
#include "tst_legacyimportwindows.moc"
