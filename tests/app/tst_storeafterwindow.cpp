#include "mainwindow.h"
#include "messageboxanswer.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

namespace {

constexpr int loadMs = 20000;
const QString connectingText = QStringLiteral("正在连接数据库服务器…");

// What the window shows of the store once it is read.
struct Shown {
    QStringList listed;
    QString current;
    QString title;
    QString status;
    bool operator==(const Shown &other) const
    {
        return listed == other.listed && current == other.current && title == other.title && status == other.status;
    }
};

QDebug operator<<(QDebug debug, const Shown &shown)
{
    return debug << shown.listed << shown.current << shown.title << shown.status;
}

Shown shownBy(MainWindow &window)
{
    Shown shown;
    auto *selector = window.findChild<QComboBox *>();
    for (int i = 0; selector && i < selector->count(); ++i)
        shown.listed << selector->itemText(i);
    shown.current = selector ? selector->currentText() : QString();
    shown.title = window.windowTitle();
    shown.status = window.statusBar()->currentMessage();
    return shown;
}

// A window that reads the store once shown, after it has.
bool loadedAfterShown(MainWindow &window)
{
    QSignalSpy loading(&window, &MainWindow::storeLoading);
    QSignalSpy loaded(&window, &MainWindow::storeLoaded);
    window.show();
    return loaded.wait(loadMs) || (!loaded.isEmpty() && !loading.isEmpty());
}

} // namespace

// On a server the window shows itself before the store is read, says what it waits for, and then
// shows exactly what a window that read the store first shows; a file is read at once.
class StoreAfterWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void showsWhatItWaitsForThenTheSame_data();
    void showsWhatItWaitsForThenTheSame();
    void unreachableServerWarnedAsBefore();
};

void StoreAfterWindowTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void StoreAfterWindowTest::showsWhatItWaitsForThenTheSame_data()
{
    QTest::addColumn<int>("pumps");
    QTest::newRow("no pump") << 0;
    QTest::newRow("three pumps") << 3;
}

void StoreAfterWindowTest::showsWhatItWaitsForThenTheSame()
{
    QFETCH(int, pumps);
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        for (int seed = 1; seed <= pumps; ++seed)
            QVERIFY(!storeSamplePump(db, seed, 3).isEmpty());
    }
    Shown expected;
    {
        MainWindow first(TestStore::store());
        expected = shownBy(first);
    }
    QCOMPARE(expected.listed.size(), pumps);
    TestStore::forgetConnection();

    MainWindow window(TestStore::store(), nullptr, MainWindow::StoreLoad::AfterShown);
    if (TestStore::onServer()) {
        // Nothing read yet: the window says what it waits for.
        QCOMPARE(shownBy(window).listed, QStringList());
        QCOMPARE(window.statusBar()->currentMessage(), connectingText);
        QVERIFY(loadedAfterShown(window));
    } else {
        window.show();
    }
    QCOMPARE(shownBy(window), expected);
}

// The same one warning as a window that connects before it shows.
void StoreAfterWindowTest::unreachableServerWarnedAsBefore()
{
    TestStore store;
    const DatabaseUrlParse parsed = parseDatabaseUrl(QStringLiteral("postgresql://nurse@127.0.0.1:1/pumps?connect_timeout=2"));
    QVERIFY(parsed.ok);
    const auto unreachable = std::make_shared<PumpStore>(parsed.url);
    QString before;
    {
        MessageBoxAnswer warning(QMessageBox::Ok, 5000);
        MainWindow window(unreachable);
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(warning.seen(), 5000);
        before = warning.text();
    }
    TestStore::forgetConnection();
    MessageBoxAnswer first(QMessageBox::Ok, 5000);
    MessageBoxAnswer second(QMessageBox::Ok, 3000);
    {
        MainWindow window(unreachable, nullptr, MainWindow::StoreLoad::AfterShown);
        QVERIFY(loadedAfterShown(window));
        QTRY_VERIFY_WITH_TIMEOUT(first.seen(), 5000);
        QTest::qWait(1000);
    }
    QCOMPARE(first.title(), QStringLiteral("数据库错误"));
    QCOMPARE(first.text(), before);
    QVERIFY(!second.seen());
}

QTEST_MAIN(StoreAfterWindowTest)
#include "tst_storeafterwindow.moc"
