#include "chinesefonts.h"
#include "mainwindow.h"
#include "patientlistdialog.h"
#include "pumpdatabase.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QtTest>

// Run twice by ctest: as is, and with QT_SCALE_FACTOR=1.5 (then a screen of W x H device pixels
// holds W / 1.5 x H / 1.5 logical ones).
namespace {

// Handling one layout request can post further ones to parent or child widgets, so a single pass
// could leave widths that are still changing.
void settle()
{
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Labels whose text is wider than the room the label gives it.
QStringList cutLabels(const QWidget &window)
{
    QStringList cut;
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        // Text that may wrap can continue on a further line, so its full width says nothing about
        // being cut.
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        QString shown = label->text();
        // With a buddy, the ampersand only marks the shortcut letter and takes no width.
        if (label->buddy())
            shown.remove(QLatin1Char('&'));
        // An unset indent is -1 and must not add room. A contents width of 100 with margin 2 and
        // indent -1 leaves 96, so text of 97 is reported.
        const int room = label->contentsRect().width() - 2 * label->margin() - qMax(label->indent(), 0);
        const int needed = label->fontMetrics().horizontalAdvance(shown);
        if (needed > room)
            cut << QStringLiteral("%1 (%2 > %3)").arg(shown).arg(needed).arg(room);
    }
    return cut;
}

QSize logicalSize(QSize screenPixels)
{
    // QSize rounds the quotient: 1024 x 768 at a ratio of 1.5 gives 683 x 512.
    return screenPixels / qApp->devicePixelRatio();
}

void saveScreen(QWidget &window, const QString &name)
{
    const QString folder = QStringLiteral(SCREENS_DIR);
    QDir().mkpath(folder);
    // The scale is part of the file name, so the second ctest run does not overwrite the pictures
    // of the first.
    const QString scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR") : "1";
    window.grab().save(QStringLiteral("%1/%2-x%3.png").arg(folder, name, scale));
}

} // namespace

class LayoutFitTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void initTestCase_data();
    void mainWindowLabelsWhole();
    void patientListLabelsWhole();
};

void LayoutFitTest::initTestCase()
{
    useSimplifiedChineseFonts();
}

void LayoutFitTest::initTestCase_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void LayoutFitTest::mainWindowLabelsWhole()
{
    QFETCH_GLOBAL(QSize, screen);
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        for (int seed = 1; seed <= 2; ++seed)
            QVERIFY(!storeSamplePump(db, seed).isEmpty());
    }
    MainWindow window(TestStore::store());
    // The panel's two columns of at least 400 pixels each are wider than 1024 / 1.5.
    if (logicalSize(screen).width() < window.minimumSizeHint().width())
        QSKIP("the window's minimum width is wider than this screen");
    window.resize(logicalSize(screen));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    settle();
    saveScreen(window, QStringLiteral("main-%1x%2").arg(screen.width()).arg(screen.height()));
    QCOMPARE(window.size(), logicalSize(screen));
    const QStringList cut = cutLabels(window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));

    // The selector shows a whole body code.
    auto *selector = window.findChild<QComboBox *>();
    QStyleOptionComboBox option;
    option.initFrom(selector);
    const QRect field = selector->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, selector);
    QVERIFY(selector->fontMetrics().horizontalAdvance(selector->currentText()) <= field.width());
}

void LayoutFitTest::patientListLabelsWhole()
{
    QFETCH_GLOBAL(QSize, screen);
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, 1).isEmpty());
    }
    PatientListDialog dialog(TestStore::store());
    // As a window manager keeps a dialog on its screen.
    dialog.resize(dialog.size().boundedTo(logicalSize(screen)));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    settle();
    QTRY_VERIFY(!dialog.findChild<QLabel *>("statusLabel")->text().contains("正在统计"));
    saveScreen(dialog, QStringLiteral("patients-%1x%2").arg(screen.width()).arg(screen.height()));
    const QStringList cut = cutLabels(dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join("; ")));
}

QTEST_MAIN(LayoutFitTest)
#include "tst_layoutfit.moc"
