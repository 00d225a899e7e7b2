#include "screenshots.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The built program started as a person starts it on a desktop: no platform chosen, an X display
// at hand. Run under Xvfb.
namespace {

const QString windowTitle = QStringLiteral("胰岛素泵数据下载软件 V2.01");

// Whether a window of that title is mapped and viewable on the display, as the X server says.
bool windowViewable(const QString &title)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-name"), title});
    if (!info.waitForFinished(5000) || info.exitCode() != 0)
        return false;
    return QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Map State: IsViewable"));
}

} // namespace

class StartOnScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void databaseOptionOpensTheWindow();
};

void StartOnScreenTest::databaseOptionOpensTheWindow()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x/db.mdb"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("PUMP_DATABASE"));
    // The user's own settings stay untouched.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(dir.path());
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QStringLiteral(PUMPDOWNLOAD_PATH), {QStringLiteral("--database"), QStringLiteral("sqlite:") + file});
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(windowViewable(windowTitle), 20000);
    QVERIFY(QFile::exists(file)); // the chosen database is the one in use
    Screenshots(QStringLiteral(SCREENS_DIR)).take(QStringLiteral("started-with-database"));
    QCOMPARE(program.state(), QProcess::Running);
    program.terminate();
    QVERIFY(program.waitForFinished(10000));
}

QTEST_MAIN(StartOnScreenTest)
#include "tst_startonscreen.moc"
