// The window's exchange exports: 记录查看 → 导出FHIR R4... / 导出Nightscout... / 导出Tidepool...,
// the range, the file, and the box that says what was carried and what was left out.
#include "exchangefiles.h"
#include "exchangepumps.h"
#include "mainwindow.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "reportrangedialog.h"
#include "screenshots.h"
#include "teststore.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <memory>

class ExchangeActionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Screenshots> m_shots;

private slots:
    // A folder per platform: the offscreen and the xcb run may go at once.
    void initTestCase()
    {
        m_shots = std::make_unique<Screenshots>(QStringLiteral(SCREENS_DIR "/") + QGuiApplication::platformName());
    }
    void exportShowsWhatWasLeftOut_data();
    void exportShowsWhatWasLeftOut();
};

void ExchangeActionsTest::exportShowsWhatWasLeftOut_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("target"); // in the test's folder
    QTest::addColumn<QString>("said");
    QTest::newRow("FHIR") << QStringLiteral("导出FHIR R4...") << int(ExchangeFiles::Format::Fhir) << QStringLiteral("bundle.json")
                          << QStringLiteral("日期或时间无效的记录 2 条");
    QTest::newRow("Nightscout") << QStringLiteral("导出Nightscout...") << int(ExchangeFiles::Format::Nightscout)
                                << QStringLiteral("ns") << QStringLiteral("此格式没有日总量类型");
    QTest::newRow("Tidepool") << QStringLiteral("导出Tidepool...") << int(ExchangeFiles::Format::Tidepool)
                              << QStringLiteral("tidepool.json") << QStringLiteral("总日剂量只含大剂量");
}

void ExchangeActionsTest::exportShowsWhatWasLeftOut()
{
    QFETCH(QString, item);
    QFETCH(int, format);
    QFETCH(QString, target);
    QFETCH(QString, said);
    TestStore store;
    const QString code = ExchangePumps::store().first().bodyCode;
    const QString path = store.path(target);
    const auto chosen = ExchangeFiles::Format(format);
    if (chosen == ExchangeFiles::Format::Nightscout)
        QVERIFY(QDir().mkpath(path));

    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QComboBox *selector : window.findChildren<QComboBox *>())
        if (selector->findText(code) >= 0)
            selector->setCurrentIndex(selector->findText(code));
    QAction *action = nullptr;
    for (QAction *candidate : window.findChildren<QAction *>())
        if (candidate->text() == item)
            action = candidate;
    QVERIFY(action && action->isEnabled());

    const auto ranged = ModalSteps::whenShown<ReportRangeDialog>([](ReportRangeDialog *dialog) { dialog->accept(); });
    const auto named = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *files) {
        // As a user types the name and presses Enter.
        QLineEdit *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    QString shown;
    const auto told = ModalSteps::whenShown<QMessageBox>([&](QMessageBox *box) {
        shown = box->text();
        m_shots->take(QStringLiteral("exchange-%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        box->accept();
    });
    action->trigger();
    QVERIFY(ranged->ran && named->ran && told->ran);
    QVERIFY2(shown.contains(code) && shown.contains(said) && shown.contains(QStringLiteral("不编造基础输注段")), qPrintable(shown));
    for (const QString &file : ExchangeFiles::paths(chosen, path))
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
}

QTEST_MAIN(ExchangeActionsTest)
#include "tst_exchangeactions.moc"
