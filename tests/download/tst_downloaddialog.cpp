#include "teststore.h"
#include "pumpencoder.h"
#include "lastport.h"
#include "downloadsession.h"
#include "messageboxanswer.h"
#include "download.h"
#include "downloadform.h"
#include "pseudoterminal.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QSettings>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {

// Searches the children of the run object for its timer. The callers use the result unchecked, so
// a run without a timer child would crash the test.
QTimer *scanTimer(Download &dialog)
{
    return dialog.run().findChild<QTimer *>();
}

// Another program's attempt to open the same line: succeeds only if the dialog let go of it.
bool lineIsFree(const QString &path)
{
    // QSerialPort opens a line for exclusive use, so this fails while the dialog has it. The local
    // port closes again on return, and the check leaves the line as it found it.
    QSerialPort other(path);
    return other.open(QIODevice::ReadOnly);
}

} // namespace

class DownloadDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void freshDialog();
    void closeBeforeDownload();
    void openFailure_data();
    void openFailure();
    void anotherPortAfterOpenFailure();
    void uncleanNameOpensNoLine_data();
    void uncleanNameOpensNoLine();
    void closingReleasesThePort_data();
    void closingReleasesThePort();
    void receiveAreaDumpsEveryByte();
    void lastSuccessfulPortPreselected();
};

void DownloadDialogTest::freshDialog()
{
    TestStore noSettings;
    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("数据下载"));
    QCOMPARE(dialog.size(), QSize(304, 161));

    QVERIFY(form.port->isEditable());
    QVERIFY(form.port->count() >= 16);
    for (int n = 1; n <= 16; ++n)
        QCOMPARE(form.port->itemText(n - 1), QStringLiteral("COM%1").arg(n));
    QCOMPARE(form.port->currentIndex(), 2);
    QCOMPARE(form.port->currentText(), QStringLiteral("COM3"));

    QVERIFY(form.userName->text().isEmpty());
    QVERIFY(form.status->text().isEmpty());
    QCOMPARE(form.status->alignment(), Qt::AlignCenter);
    QCOMPARE(form.progress->minimum(), 0);
    QCOMPARE(form.progress->maximum(), 6);
    QCOMPARE(form.progress->value(), 0);
    QCOMPARE(form.progress->alignment(), Qt::AlignCenter);

    QCOMPARE(form.download->text(), QStringLiteral("下载"));
    QCOMPARE(form.close->text(), QStringLiteral("关闭"));
    QVERIFY(form.download->isEnabled());
    dialog.show();
    QVERIFY(!form.brush->isVisible());
    QVERIFY(!form.received->isVisible());
    QVERIFY(!scanTimer(dialog)->isActive());
}

void DownloadDialogTest::closeBeforeDownload()
{
    TestStore store;
    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    dialog.show();
    QTest::mouseClick(form.close, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void DownloadDialogTest::openFailure_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<bool>("holdLine");

    // The spaces around the typed name must be gone from the message, hence the separate shown
    // name.
    QTest::newRow("no such device") << QStringLiteral("  /dev/no-such-pump-line  ")
                                    << QStringLiteral("/dev/no-such-pump-line") << false;
    QTest::newRow("not a serial device") << QStringLiteral("/") << QStringLiteral("/") << false;
    // The names stay empty because the path is known only once the test has created its
    // pseudo-terminal.
    QTest::newRow("line in use") << QString() << QString() << true;
}

void DownloadDialogTest::openFailure()
{
    TestStore store;
    QFETCH(QString, typed);
    QFETCH(QString, shownName);
    QFETCH(bool, holdLine);

    PseudoTerminal pty;
    QSerialPort holder(pty.slavePath());
    if (holdLine) {
        QVERIFY(holder.open(QIODevice::ReadOnly));
        typed = shownName = pty.slavePath();
    }

    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    dialog.show();
    form.start(typed, QStringLiteral("张三"));

    const QString prefix = QStringLiteral("串口%1打开失败：").arg(shownName);
    QVERIFY2(form.status->text().startsWith(prefix), qPrintable(form.status->text()));
    QVERIFY2(form.status->text().size() > prefix.size(), "the serial library's reason is missing");
    QVERIFY(form.download->isEnabled());
    QVERIFY(!scanTimer(dialog)->isActive());
    QVERIFY(dialog.isVisible());
}

void DownloadDialogTest::anotherPortAfterOpenFailure()
{
    TestStore store;
    PseudoTerminal pty;
    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    dialog.show();
    form.start(QStringLiteral("/dev/no-such-pump-line"), QString());
    QVERIFY(form.download->isEnabled());

    form.start(pty.slavePath(), QString());
    QCOMPARE(form.status->text(), QStringLiteral("等待接收......"));
    QVERIFY(!form.download->isEnabled());
    QVERIFY(scanTimer(dialog)->isActive());
    QVERIFY(!lineIsFree(pty.slavePath()));
}

// A name the tables may not keep is refused before the line is opened: nothing is read, so nothing
// can be saved under it.
void DownloadDialogTest::uncleanNameOpensNoLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("problem");
    // One character more than the limit of 64.
    QTest::newRow("65 characters") << QString(65, QChar(u'名')) << QStringLiteral("用户名过长：最多 64 个字符");
    // U+202E is invisible and reverses the text behind it, so a stored name could read differently
    // from what it holds.
    QTest::newRow("right-to-left override") << QStringLiteral("张\u202E三")
                                            << QStringLiteral("用户名中含有控制字符或改变文字方向的字符");
    QTest::newRow("tab") << QStringLiteral("张\t三") << QStringLiteral("用户名中含有控制字符或改变文字方向的字符");
}

void DownloadDialogTest::uncleanNameOpensNoLine()
{
    TestStore store;
    QFETCH(QString, typed);
    QFETCH(QString, problem);
    PseudoTerminal pty;
    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    dialog.show();
    form.start(pty.slavePath(), typed);
    QCOMPARE(form.status->text(), problem);
    QVERIFY(form.download->isEnabled());
    QVERIFY(!scanTimer(dialog)->isActive());
    QVERIFY(lineIsFree(pty.slavePath()));
}

void DownloadDialogTest::closingReleasesThePort_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("关闭") << QStringLiteral("button");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("window close") << QStringLiteral("window");
}

void DownloadDialogTest::closingReleasesThePort()
{
    TestStore store;
    QFETCH(QString, how);
    PseudoTerminal pty;
    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    form.start(pty.slavePath(), QString());
    QVERIFY(!lineIsFree(pty.slavePath()));

    MessageBoxAnswer yes(QMessageBox::Yes);
    if (how == QLatin1String("button"))
        QTest::mouseClick(form.close, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();

    QVERIFY(yes.seen()); // a download was running, so closing asked first
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!scanTimer(dialog)->isActive());
    QVERIFY(lineIsFree(pty.slavePath()));
}

void DownloadDialogTest::receiveAreaDumpsEveryByte()
{
    TestStore store;
    PseudoTerminal pty;
    Download dialog(TestStore::store());
    DownloadForm form(dialog);
    dialog.show();
    form.start(pty.slavePath(), QString());
    QVERIFY(pty.write(QByteArray("\x55\x0A\xFA\x00\x0D", 5)));

    const QString dump = QStringLiteral("55 a fa 0 d ");
    // The area only shows what has arrived when 刷新接收区 is pressed.
    QTRY_VERIFY((form.received->clear(), form.brush->click(), form.received->toPlainText() == dump));
    // Pressing again adds the whole dump at the cursor without clearing.
    form.brush->click();
    QCOMPARE(form.received->toPlainText(), dump + dump);
}

void DownloadDialogTest::lastSuccessfulPortPreselected()
{
    TestStore store;
    PseudoTerminal pty;
    // The one download of this test on the wall clock, with real seconds between the ticks.
    DownloadSession session(DownloadSession::Time::Wall);
    QVERIFY(session.run(pty.slavePath(), QString(), [&] { pty.write(PumpEncoder::frames(PumpEncoder::samplePump(1)).join()); },
                        {QMessageBox::Ok}));
    QVERIFY(session.accepted());
    QCOMPARE(lastDownloadPort(), pty.slavePath());
    // The settings file also names the clinic's server and user: the download leaves it the account's own.
    QCOMPARE(QFile::permissions(QSettings().fileName())
                 & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // A typed port that no list offers (a pseudo-terminal) is still offered first next time.
    {
        Download next(TestStore::store());
        DownloadForm form(next);
        QCOMPARE(form.port->currentText(), pty.slavePath());
        QCOMPARE(form.port->itemText(0), pty.slavePath());
    }

    rememberDownloadPort(QStringLiteral("COM5"));
    Download next(TestStore::store());
    QCOMPARE(DownloadForm(next).port->currentText(), QStringLiteral("COM5"));
}

// Widgets need a full QApplication, which the guiless and appless variants do not create.
QTEST_MAIN(DownloadDialogTest)
#include "tst_downloaddialog.moc"
