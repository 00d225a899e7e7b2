#include "downloadsession.h"
#include "messageboxanswer.h"
#include "mainwindow.h"
#include "pseudoterminal.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "simstream.h"
#include "teststore.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// Packed decimal digits read as hex: byte 0x24 gives "24", and 0x05 gives "05" thanks to the zero
// padding.
QString bcd(quint8 byte)
{
    return QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
}

// Uses the first five clock bytes, year to minute. The bytes 24 03 01 09 05 (hex) become "24-03-01
// 09:05", with the year left at two digits.
QString clockText(const SimPump &pump)
{
    const auto &c = pump.clock;
    return QStringLiteral("%1-%2-%3 %4:%5").arg(bcd(c[0]), bcd(c[1]), bcd(c[2]), bcd(c[3]), bcd(c[4]));
}

// Drops a trailing zero: 25 gives "2.5" but 30 gives "3". Basal rates are stored with a fixed
// decimal, "3.0", so they are formatted separately in the test.
QString tenths(int raw)
{
    return QString::number(raw / 10.0);
}

// The rows a pump's records must become, worked out from what the pump sent.
QList<QStringList> expectedRecords(const QString &code, const QList<SimRecord> &records,
                                   const std::function<QString(quint16)> &valueText)
{
    QList<QStringList> rows;
    // Raised before use, so the records are numbered from 1 in the order the pump sent them.
    int number = 0;
    for (const SimRecord &r : records)
        rows << QStringList{code, QString::number(++number),
                            QStringLiteral("%1年%2月%3日").arg(bcd(r.year), bcd(r.month), bcd(r.day)),
                            QStringLiteral("%1时%2分").arg(bcd(r.hour), bcd(r.minute)), valueText(r.value)};
    return rows;
}

QString alarmName(quint16 code)
{
    static const QStringList names{"系统错误", "低电量报警", "低药量报警", "无药量报警", "日总量限制报警", "输注组件错误"};
    // Codes 0 to 5 have names. Anything above is shown in hex, so code 31 reads 未知报警（代码1f）.
    return code < names.size() ? names.at(code) : QStringLiteral("未知报警（代码%1）").arg(code, 0, 16);
}

// A line that adds noise, a corrupt copy of one frame and a repeat of another.
QByteArray garbledStream(const SimPump &pump)
{
    StreamOptions options;
    options.noiseBytes = 23;
    // QByteArray(1, c) is a one-byte array, so exactly one frame kind is named here, and one in
    // the line below.
    options.corruptKinds = QByteArray(1, char(PumpEncoder::parametersKind));
    options.repeatKinds = QByteArray(1, char(PumpEncoder::alarmKind));
    return pumpStream(pump, options);
}

// Cuts the stream into pieces without regard to frames, so the receiver cannot count on a write
// holding a whole frame.
void writeInPieces(PseudoTerminal &pty, const QByteArray &stream)
{
    for (const QByteArray &piece : oddPieces(stream, 3))
        pty.write(piece);
}

} // namespace

class DownloadLineTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeDownloadFillsAllTables();
    void mainWindowSelectsTheNewPump();
    void lineEndsTheAttempt_data();
    void lineEndsTheAttempt();
    void closingDuringDownloadAsksFirst_data();
    void closingDuringDownloadAsksFirst();
};

void DownloadLineTest::wholeDownloadFillsAllTables()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(9, 1);
    // Written out instead of being taken from the pump, so that the decoded code is held against a
    // fixed value.
    const QString code = QStringLiteral("31415933919");
    {
        // Declared before the session and therefore destroyed after it: the line outlives the
        // dialog that reads from it.
        PseudoTerminal pty;
        DownloadSession session;
        // The pump is new to the database, so the success report is the only box to answer; no
        // overwrite question comes first.
        QVERIFY(session.run(pty.slavePath(), QStringLiteral("王五"), [&] { writeInPieces(pty, garbledStream(pump)); },
                            {QMessageBox::Ok}));
        QVERIFY(session.accepted());
        QCOMPARE(session.dialog.bodyCode(), code);
    }

    QCOMPARE(store.rows(PumpTables::parameters),
             (QList<QStringList>{{code, clockText(pump), "150", "A1 模式", "100", "120", "18.4", "300", "7", "2",
                                  "15", "60", "37", "2.5", "4.5", "10", "6"}}));
    // A basal row starts with the body code and an empty column, followed by one value per rate.
    QStringList basal{code, ""};
    for (quint8 rate : pump.basalRates)
        basal << QString::number(rate / 10.0, 'f', 1);
    QCOMPARE(store.rows(PumpTables::basalRates), (QList<QStringList>{basal}));
    const QList<QStringList> registration = store.rows(PumpTables::registration);
    QCOMPARE(registration.size(), 1);
    QCOMPARE(registration.first().mid(0, 5), (QStringList{code, "", "", "", ""}));
    QCOMPARE(registration.first().at(6), QStringLiteral("王五"));

    QCOMPARE(store.rows(PumpTables::bolusRecords), expectedRecords(code, pump.bolusRecords, tenths));
    QCOMPARE(store.rows(PumpTables::dailyTotalRecords), expectedRecords(code, pump.dailyTotalRecords, tenths));
    QCOMPARE(store.rows(PumpTables::primingRecords), expectedRecords(code, pump.primingRecords, tenths));
    // The alarm frame was sent twice, yet its records must be stored once; a second set would make
    // the lists differ in length.
    QCOMPARE(store.rows(PumpTables::alarmRecords), expectedRecords(code, pump.alarmRecords, alarmName));
}

void DownloadLineTest::mainWindowSelectsTheNewPump()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(2, 5), QString()).isEmpty());
    }
    const SimPump pump = PumpEncoder::samplePump(6, 4);
    const QString code = QString::fromLatin1(pump.bodyCode);
    PseudoTerminal pty;

    MainWindow window(TestStore::store());
    window.show();
    auto *selector = window.findChild<QToolBar *>(QStringLiteral("toolBar"))->findChild<QComboBox *>();
    auto *downloadAct = window.findChild<QAction *>(QStringLiteral("downloadAct"));
    QVERIFY(selector && downloadAct);
    QCOMPARE(selector->count(), 1);

    // The action runs the dialog modally: the user's steps happen inside its event loop.
    bool started = false;
    QTimer user;
    user.setInterval(20);
    connect(&user, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<Download *>(QApplication::activeModalWidget());
        if (!dialog || started)
            return;
        started = true;
        DownloadForm(*dialog).start(pty.slavePath(), QStringLiteral("赵六"));
        pty.write(PumpEncoder::frames(pump).join());
    });
    user.start();
    // Should the download never end, the test fails instead of hanging.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<Download *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    giveUp.start(30000);
    MessageBoxSequence boxes({QMessageBox::Ok});

    downloadAct->trigger();

    QVERIFY(started);
    QCOMPARE(boxes.answered(), 1);
    QVERIFY(boxes.at(0).text().startsWith(QStringLiteral("下载成功\n")));
    QCOMPARE(selector->count(), 2);
    QCOMPARE(selector->itemText(0), code);
    QCOMPARE(selector->currentIndex(), 0);
    QCOMPARE(store.count(PumpTables::alarmRecords, QStringLiteral("机身码='%1'").arg(code)), 6);
}

void DownloadLineTest::lineEndsTheAttempt_data()
{
    QTest::addColumn<int>("framesSent"); // before the cable is pulled; 0: the line stays silent
    QTest::addColumn<QString>("message"); // %1: the port

    QTest::newRow("cable pulled mid download") << 3 << QStringLiteral("串口%1通信中断，数据未保存，请检查连线后重新下载");
    QTest::newRow("silent line") << 0
                                 << QStringLiteral("未收到泵的数据：串口%1在60秒内没有收到任何数据\n"
                                                   "请检查数据线和串口选择，并确认泵已开始发送，然后重新下载");
}

// The run gave up on the line: the dialog says why, keeps nothing and is ready for another try.
void DownloadLineTest::lineEndsTheAttempt()
{
    QFETCH(int, framesSent);
    QFETCH(QString, message);
    TestStore store;
    PumpDatabase db(TestStore::store());
    QVERIFY(db.unusableReason().isEmpty()); // the tables exist, so counting them below means something

    const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(4));
    DownloadSession session;
    {
        PseudoTerminal pty;
        QVERIFY(session.run(pty.slavePath(), QString(), [&] {
            if (framesSent == 0)
                return;
            pty.write(frames.mid(0, framesSent).join());
            // Cut the line once the first frames are in, as a pulled cable would.
            QTRY_VERIFY_WITH_TIMEOUT(session.form.progress->value() >= 1, 10000);
            pty.closeMaster();
        }, {}, 2 * DownloadRun::silentLimitMs));
        QCOMPARE(session.form.status->text(), message.arg(pty.slavePath()));
        QCOMPARE(session.form.progress->value(), 0);
    }
    QVERIFY(session.dialog.isVisible());
    QVERIFY(session.form.download->isEnabled());
    QCOMPARE(session.dialog.run().state(), DownloadRun::State::Idle);
    QVERIFY(!session.clock.ticking());
    // The failed port is gone, so it cannot go on reporting its error.
    QTRY_VERIFY(session.dialog.findChildren<QSerialPort *>().isEmpty());
    for (const PumpTables::Table &table : PumpTables::all())
        QCOMPARE(store.count(table.name), 0);

    // The same dialog downloads again, from a fresh start.
    PseudoTerminal pty;
    QVERIFY(session.run(pty.slavePath(), QString(), [&] {
        pty.write(frames.join());
        QTRY_VERIFY(session.form.progress->value() == 6);
        session.form.brush->click();
    }, {QMessageBox::Ok}));
    QVERIFY(session.accepted());
    QVERIFY2(session.form.received->toPlainText().startsWith(QStringLiteral("55 fa ")),
             "the receive area still holds bytes of the interrupted download");
    QCOMPARE(store.count(PumpTables::bolusRecords), 4);
}

void DownloadLineTest::closingDuringDownloadAsksFirst_data()
{
    // The value picks the branch in tryToClose; the row name is only what the test report prints.
    QTest::addColumn<QString>("how");
    QTest::newRow("关闭") << "button";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("window close button") << "close";
}

// While the question is open no tick may save; 否 goes on, 是 closes without saving.
void DownloadLineTest::closingDuringDownloadAsksFirst()
{
    QFETCH(QString, how);
    TestStore store;
    const QList<QByteArray> frames = PumpEncoder::frames(PumpEncoder::samplePump(2));
    DownloadSession session;
    PseudoTerminal pty;
    const auto tryToClose = [&how](DownloadSession &session) {
        if (how == "button")
            session.form.close->click();
        else if (how == "escape")
            QTest::keyClick(&session.dialog, Qt::Key_Escape);
        else
            session.dialog.close();
    };
    QVERIFY(session.run(pty.slavePath(), QString(), [&] {
        pty.write(frames.mid(0, 5).join());
        QTRY_COMPARE(session.form.progress->value(), 5);
        {
            MessageBoxAnswer no(QMessageBox::No);
            pty.write(frames.at(5)); // arrives while the question is open
            tryToClose(session);
            QVERIFY(no.seen());
            QCOMPARE(no.text(), QStringLiteral("正在下载，关闭后本次数据不会保存。确定关闭吗？"));
        }
        QVERIFY(session.dialog.isVisible());
    }, {QMessageBox::Ok}));
    QVERIFY(session.accepted());
    QCOMPARE(store.count(PumpTables::parameters), 1);

    DownloadSession second;
    PseudoTerminal line;
    QVERIFY(second.run(line.slavePath(), QString(), [&] {
        line.write(frames.mid(0, 5).join());
        QTRY_COMPARE(second.form.progress->value(), 5);
        MessageBoxAnswer yes(QMessageBox::Yes);
        line.write(frames.at(5));
        tryToClose(second);
        QVERIFY(yes.seen());
    }, {}));
    QVERIFY(!second.dialog.isVisible());
    second.wait(2500); // two ticks: a tick left running would save now
    QCOMPARE(store.count(PumpTables::parameters), 1);
}

QTEST_MAIN(DownloadLineTest)
#include "tst_downloadline.moc"
