// The window's exchange exports: 记录查看 → 导出FHIR R4... / 导出Nightscout... / 导出Tidepool...,
// the range, the file, and the box that says what was carried and what was left out.
#include "exchangefiles.h"
#include "exchangepumps.h"
#include "localsite.h"
#include "nightscoutupload.h"
#include "mainwindow.h"
#include "menuentry.h"
#include "modalsteps.h"
#include "pumpdatabase.h"
#include "reportrangedialog.h"
#include "screenshots.h"
#include "teststore.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

#include <memory>

// The window shown with the pump chosen in its selector; the menu entry of that text.
static QAction *shownWithPump(MainWindow &window, const QString &code, const QString &item)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    for (QComboBox *selector : window.findChildren<QComboBox *>())
        if (selector->findText(code) >= 0)
            selector->setCurrentIndex(selector->findText(code));
    return actionNamed(window, item);
}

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
    void nightscoutUploadFromTheBox();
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

    MainWindow window(TestStore::store());
    QAction *action = shownWithPump(window, code, item);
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

void ExchangeActionsTest::nightscoutUploadFromTheBox()
{
    TestStore store;
    const QString code = ExchangePumps::store().first().bodyCode;
    const QString folder = store.path(QStringLiteral("ns"));
    QVERIFY(QDir().mkpath(folder));
    LocalSite site;
    site.secretHeader = NightscoutUpload::secretHeader(QStringLiteral("clinic-secret"));

    MainWindow window(TestStore::store());
    QAction *action = shownWithPump(window, code, QStringLiteral("导出Nightscout..."));
    QVERIFY(action);

    const auto ranged = ModalSteps::whenShown<ReportRangeDialog>([](ReportRangeDialog *dialog) { dialog->accept(); });
    const auto named = ModalSteps::whenShown<QFileDialog>([&](QFileDialog *files) {
        QLineEdit *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        name->setText(folder);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The export's box, then the site, the secret (typed, never shown) and the upload's box.
    QStringList steps;
    std::function<void()> answer = [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QStringLiteral("上传到 Nightscout...")) {
                    steps << QStringLiteral("exported");
                    button->click();
                    QTimer::singleShot(20, answer);
                    return;
                }
            steps << box->text();
            m_shots->take(QStringLiteral("nightscout-uploaded"));
            box->accept();
            return;
        }
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            const bool secret = input->textEchoMode() == QLineEdit::Password;
            steps << (secret ? QStringLiteral("secret") : QStringLiteral("site"));
            input->setTextValue(secret ? QStringLiteral("clinic-secret") : site.url().toString());
            if (secret)
                m_shots->take(QStringLiteral("nightscout-secret"));
            input->accept();
        }
        QTimer::singleShot(20, answer);
    };
    QTimer::singleShot(0, answer);
    action->trigger();
    QVERIFY(ranged->ran && named->ran);
    QCOMPARE(steps.mid(0, 3), (QStringList{"exported", "site", "secret"}));
    QVERIFY2(steps.value(3).contains(QStringLiteral("已上传")), qPrintable(steps.join('\n')));
    QCOMPARE(site.problems, QStringList());
    QVERIFY(!site.treatments.isEmpty());
    QCOMPARE(site.profiles.size(), 1);
}

QTEST_MAIN(ExchangeActionsTest)
#include "tst_exchangeactions.moc"
