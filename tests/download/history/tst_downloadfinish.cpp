#include "capturereplay.h"
#include "downloadfinish.h"
#include "downloadlog.h"
#include "downloadrun.h"
#include "overwritequestion.h"
#include "pseudoterminal.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumpinstore.h"
#include "pumpencoder.h"
#include "logtables.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

const QString where = QStringLiteral("机身码='%1'");

// Questions that answer as a test says, and count how often they were asked.
struct Answers {
    std::optional<StoredPump> overwrite;
    std::optional<bool> rename;
    int overwriteAsked = 0;
    int renameAsked = 0;
    QStringList asked; // in the order asked

    FinishQuestions questions()
    {
        return {[this](const OverwriteFigures &) {
                    ++overwriteAsked;
                    asked << QStringLiteral("overwrite");
                    return overwrite;
                },
                [this](const QString &, const QString &, const QString &) {
                    ++renameAsked;
                    asked << QStringLiteral("rename");
                    return rename;
                }};
    }
};

// The decoded data and the captured bytes come from the same pump, so the saved rows and the
// logged bytes belong together. The clock reference is the present moment; tests that need a
// certain one set it afterwards.
FinishedDownload downloadOf(const SimPump &pump, const QString &userName)
{
    FinishedDownload download;
    download.data = decodedDownload(pump);
    download.capture.addBytes(PumpEncoder::frames(pump).join());
    download.source = QStringLiteral("COM3");
    download.start = QDateTime::currentDateTime();
    download.clockReference = QDateTime::currentDateTime();
    download.userName = userName;
    return download;
}

QString storedName(const TestStore &store, const QString &code)
{
    // value() gives an empty text when the pump has no row, where at() would stop the test with an
    // assertion.
    return store.rows(PumpTables::registration, where.arg(code)).value(0).value(RegistrationColumn::UserName);
}

// The log row's cells that the bytes and the reference decide: not its key, times or workstation.
QStringList loggedContent(const DownloadLog::Entry &entry)
{
    // The bytes are compared as hex text, so a difference can be read in the failure message.
    return {entry.bodyCode, entry.port,   entry.result, QString::number(entry.byteCount), QString::number(entry.trimmed),
            entry.detail,   QString::fromLatin1(entry.rawBytes.toHex())};
}

DownloadLog::Entry newestLogRow()
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<DownloadLog::Entry> entries;
    DownloadLog::read(db, QString(), &entries);
    DownloadLog::Entry entry = entries.value(0);
    DownloadLog::rawBytes(db, entry.number, &entry.rawBytes, &entry.trimmed);
    return entry;
}

// Presses Enter in the next modal box and says what the box offered.
void pressEnterInNextBox(QString *text)
{
    // The timer also fires inside the event loop of a modal box, which is the only time the test
    // gets control while the box blocks its caller. If no message box is active yet, it arms
    // itself again and looks in the next round. The text pointed to must therefore stay alive
    // until a box has come.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            pressEnterInNextBox(text);
            return;
        }
        *text = box->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
}

} // namespace

class DownloadFinishTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void liveAndReimportWriteTheSameLogRow();
    void replayedFileHasNoClockReference();
    void overwriteFiguresSayWhatEachAnswerDoes();
    void enterKeepsRecordsAndName();
    void typedNameRenamesOnlyWhenConfirmed_data();
    void typedNameRenamesOnlyWhenConfirmed();
    void olderDownloadKeepsNewerSettings_data();
    void olderDownloadKeepsNewerSettings();
    void summarySaysWhatWasSaved();
    void pumpWithoutParametersRowIsStored();
};

void DownloadFinishTest::initTestCase()
{
    // A skip in initTestCase() skips all the tests of the class.
    SKIP_WITHOUT_TEST_SERVER();
}

// Given the same bytes and the same moment of reading, a live download and a re-import of its
// logged bytes leave the same log row, clock note included.
void DownloadFinishTest::liveAndReimportWriteTheSameLogRow()
{
    SimPump pump = PumpEncoder::samplePump(5, 7);
    const QDateTime reference = QDateTime::currentDateTime();
    // Two hours slow, so that the note says something.
    pump.clock = PumpEncoder::clockAt(reference.addSecs(-2 * 3600));
    QStringList live;
    QByteArray logged;
    {
        TestStore store;
        PseudoTerminal pty;
        DownloadRun run;
        QSignalSpy complete(&run, &DownloadRun::complete);
        QString error;
        QVERIFY(run.start(pty.slavePath(), &error));
        pty.write(PumpEncoder::frames(pump).join());
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 10000);
        FinishedDownload download = run.finished();
        download.source = QStringLiteral("来源");
        download.clockReference = reference;
        PumpDatabase db(TestStore::store());
        QCOMPARE(finishDownload(db, download, Answers().questions()).result, FinishOutcome::Result::Saved);
        const DownloadLog::Entry row = newestLogRow();
        live = loggedContent(row);
        logged = row.rawBytes;
    }
    TestStore store;
    PumpDatabase db(TestStore::store());
    const ReplayOutcome outcome =
        replayCapture(db, logged, QString(), {QStringLiteral("来源"), {}, reference}, Answers().questions());
    QCOMPARE(outcome.result, ReplayOutcome::Result::Saved);
    QCOMPARE(loggedContent(newestLogRow()), live);
    QCOMPARE(newestLogRow().detail, QStringLiteral("泵时钟比电脑时钟慢 2 小时，请校准泵的时间"));
}

void DownloadFinishTest::replayedFileHasNoClockReference()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    const SimPump pump = PumpEncoder::samplePump(3, 2);
    const ReplayOutcome outcome = replayCapture(db, PumpEncoder::frames(pump).join(), QString(),
                                                {QStringLiteral("capture.bin"), {}, std::nullopt}, Answers().questions());
    QCOMPARE(outcome.result, ReplayOutcome::Result::Saved);
    QCOMPARE(newestLogRow().detail, QStringLiteral("采集时间未知，未比较泵时钟"));
}

void DownloadFinishTest::overwriteFiguresSayWhatEachAnswerDoes()
{
    TestStore store;
    const SimPump stored = PumpEncoder::samplePump(30, 4);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, stored, QStringLiteral("张三")).isEmpty());
    }
    // The pump's memory moved on: 16 bolus records dropped out, 3 came in.
    SimPump now = stored;
    now.bolusRecords = now.bolusRecords.mid(16);
    for (int i = 0; i < 3; ++i)
        now.bolusRecords << SimRecord{0x26, 0x12, 0x16, quint8(0x10 + i), 0x00, quint16(40 + i)};
    PumpDatabase db(TestStore::store());
    db.open();
    const DownloadedData downloaded = decodedDownload(now);
    PumpInStore pump;
    QVERIFY(readPumpInStore(db, downloaded.bodyCode, recordTablesOf(downloaded), &pump));
    const OverwriteFigures figures = overwriteFigures(downloaded, pump);
    QCOMPARE(figures.storedUser, QStringLiteral("张三"));
    QCOMPARE(figures.total(&RecordFigures::stored), 120);
    QCOMPARE(figures.total(&RecordFigures::downloaded), 107);
    QCOMPARE(figures.total(&RecordFigures::removed), 16);
    QCOMPARE(figures.total(&RecordFigures::added), 3);
    QCOMPARE(overwriteQuestionText(figures),
             QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？\n使用者：张三；已存 120 条记录，本次下载 107 条记录\n"
                            "是：以本次下载替换，删除本次未包含的 16 条记录\n否：保留已存记录，补充本次新增的 3 条记录")
                 .arg(QString::fromLatin1(stored.bodyCode)));
}

// Enter on either question changes nothing that is stored: 否 is the default of both boxes.
void DownloadFinishTest::enterKeepsRecordsAndName()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(10, 5);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, pump, QStringLiteral("张三")).isEmpty());
    }
    const QString code = QString::fromLatin1(pump.bodyCode);
    QString overwriteText;
    QString renameText;
    // Whose pump it is comes first, then its records.
    pressEnterInNextBox(&renameText);
    QTimer::singleShot(0, [&overwriteText] { pressEnterInNextBox(&overwriteText); });
    PumpDatabase db(TestStore::store());
    const FinishOutcome outcome = finishDownload(db, downloadOf(pump, QStringLiteral("李四")), askInBoxes(nullptr));
    QCOMPARE(outcome.result, FinishOutcome::Result::Saved);
    QCOMPARE(outcome.mode, StoredPump::KeepRecords);
    QVERIFY(overwriteText.startsWith(QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？").arg(code)));
    QCOMPARE(renameText.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("机身码 %1 已登记为“张三”，本次填写的是“李四”。是否改为“李四”？").arg(code));
    QCOMPARE(storedName(store, code), QStringLiteral("张三"));
    QCOMPARE(store.count(PumpTables::bolusRecords, where.arg(code)), 10);
}

void DownloadFinishTest::typedNameRenamesOnlyWhenConfirmed_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::optional<bool>>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("logged"); // the operation log's word on the user; empty: no line

    QTest::newRow("empty keeps the name") << "张三" << "" << std::optional<bool>() << 0 << true << "张三" << "使用者：张三";
    QTest::newRow("the same name") << "张三" << "张三" << std::optional<bool>() << 0 << true << "张三" << "使用者：张三";
    QTest::newRow("a first name") << "" << "李四" << std::optional<bool>() << 0 << true << "李四" << "使用者：李四";
    QTest::newRow("rename declined") << "张三" << "李四" << std::optional<bool>(false) << 1 << true << "张三"
                                     << "使用者：张三（本次填写“李四”，未改名）";
    QTest::newRow("rename confirmed") << "张三" << "李四" << std::optional<bool>(true) << 1 << true << "李四"
                                      << "使用者：李四（原为“张三”）";
    QTest::newRow("no answer saves nothing") << "张三" << "李四" << std::optional<bool>() << 1 << false
                                                               << "张三" << "";
}

void DownloadFinishTest::typedNameRenamesOnlyWhenConfirmed()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(std::optional<bool>, answer);
    QFETCH(int, asked);
    QFETCH(bool, saved);
    QFETCH(QString, after);
    QFETCH(QString, logged);

    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(6, 6);
    const QString code = QString::fromLatin1(pump.bodyCode);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, pump, stored).isEmpty());
    }
    const int logRows = store.count(LogTables::downloads);
    const int operations = store.count(LogTables::operations);
    Answers answers{StoredPump::KeepRecords, answer};
    PumpDatabase db(TestStore::store());
    const FinishOutcome outcome = finishDownload(db, downloadOf(pump, typed), answers.questions());
    QCOMPARE(answers.renameAsked, asked);
    // Whose pump it is is asked first, before anything about its records; 取消 there asks nothing more.
    QCOMPARE(answers.asked.first(), asked ? QStringLiteral("rename") : QStringLiteral("overwrite"));
    QCOMPARE(answers.overwriteAsked, saved ? 1 : 0);
    QCOMPARE(outcome.result, saved ? FinishOutcome::Result::Saved : FinishOutcome::Result::RenameDeclined);
    QCOMPARE(storedName(store, code), after);
    QCOMPARE(store.count(LogTables::downloads), logRows + (saved ? 1 : 0));
    QCOMPARE(store.count(LogTables::operations), operations + (saved ? 1 : 0));
    if (saved) {
        QStringList lines;
        for (const QStringList &row : store.rows(LogTables::operations))
            lines << row.join(u'|');
        QVERIFY2(lines.last().contains(logged), qPrintable(lines.join(u'\n')));
    }
    if (saved)
        QCOMPARE(outcome.userName, after);
}

void DownloadFinishTest::olderDownloadKeepsNewerSettings_data()
{
    QTest::addColumn<StoredPump>("answer");
    QTest::addColumn<int>("bolusAfter");
    // The newer download stored 10 bolus records and none of the 4 old ones matches them, so
    // keeping gives 14 and overwriting leaves the 4.
    QTest::newRow("否 adds the old records") << StoredPump::KeepRecords << 10 + 4;
    QTest::newRow("是 restores the old records") << StoredPump::Overwrite << 4;
}

// A re-import of an old capture restores its records as answered, but the pump's settings, clock
// and download time stay those of its newest download.
void DownloadFinishTest::olderDownloadKeepsNewerSettings()
{
    QFETCH(StoredPump, answer);
    QFETCH(int, bolusAfter);

    TestStore store;
    SimPump old = PumpEncoder::samplePump(4, 8);
    old.clock = {0x26, 0x11, 0x01, 0x09, 0x00};
    old.maxBolus = 100;
    // Doses the newer download's memory no longer holds.
    for (SimRecord &record : old.bolusRecords)
        record.value += 7;
    SimPump newer = PumpEncoder::samplePump(10, 8);
    newer.bodyCode = old.bodyCode;
    newer.clock = {0x26, 0x12, 0x01, 0x09, 0x00};
    newer.maxBolus = 155;
    const QString code = QString::fromLatin1(old.bodyCode);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, newer, QStringLiteral("张三")).isEmpty());
    }
    const QList<QStringList> parameters = store.rows(PumpTables::parameters, where.arg(code));
    const QList<QStringList> basal = store.rows(PumpTables::basalRates, where.arg(code));
    const QList<QStringList> registration = store.rows(PumpTables::registration, where.arg(code));

    PumpDatabase db(TestStore::store());
    FinishedDownload download = downloadOf(old, QString());
    download.source = QStringLiteral("重新导入（记录1）");
    download.olderSource = QStringLiteral("重新导入（记录1，较旧）");
    const FinishOutcome outcome = finishDownload(db, download, Answers{answer, {}}.questions());
    QCOMPARE(outcome.result, FinishOutcome::Result::Saved);
    QVERIFY(outcome.older);
    QCOMPARE(store.rows(PumpTables::parameters, where.arg(code)), parameters);
    QCOMPARE(store.rows(PumpTables::basalRates, where.arg(code)), basal);
    QCOMPARE(store.rows(PumpTables::registration, where.arg(code)), registration);
    QCOMPARE(store.count(PumpTables::bolusRecords, where.arg(code)), bolusAfter);
    QCOMPARE(newestLogRow().port, QStringLiteral("重新导入（记录1，较旧）"));

    // A newer download than the stored one replaces the settings as always.
    SimPump newest = newer;
    newest.clock = {0x26, 0x12, 0x10, 0x09, 0x00};
    newest.maxBolus = 160;
    QVERIFY(!finishDownload(db, downloadOf(newest, QString()), Answers{StoredPump::KeepRecords, {}}.questions()).older);
    QCOMPARE(store.rows(PumpTables::parameters, where.arg(code)).value(0).value(ParameterColumn::SystemTime),
             QStringLiteral("26-12-10 09:00"));
}

void DownloadFinishTest::summarySaysWhatWasSaved()
{
    FinishOutcome outcome;
    outcome.userName = QStringLiteral("张三");
    // The numbers are stored, downloaded, removed and added. Keeping shows stored plus added, 48 +
    // 3 = 51 for the first kind; overwriting shows the downloaded 30.
    outcome.figures.tables = {{QStringLiteral("大剂量"), 48, 30, 0, 3},
                              {QStringLiteral("日总量"), 30, 30, 0, 0},
                              {QStringLiteral("装药排气"), 0, 2, 0, 2},
                              {QStringLiteral("报警"), 6, 6, 0, 0}};
    outcome.mode = StoredPump::KeepRecords;
    QCOMPARE(savedSummaryText(outcome),
             QStringLiteral("使用者：张三\n已保留原有记录并补充新记录\n"
                            "大剂量 51 条（新增 3），日总量 30 条（新增 0），装药排气 2 条（新增 2），报警 6 条（新增 0）"));
    outcome.mode = StoredPump::Overwrite;
    // Leaves out the first line, the user's name, which does not depend on the mode.
    QCOMPARE(savedSummaryText(outcome).section(QLatin1Char('\n'), 1),
             QStringLiteral("已以本次下载替换原有记录\n"
                            "大剂量 30 条（新增 3），日总量 30 条（新增 0），装药排气 2 条（新增 2），报警 6 条（新增 0）"));
    outcome.mode = StoredPump::Absent;
    // An empty name is shown as （未填写） instead of leaving the line blank.
    outcome.userName.clear();
    QCOMPARE(savedSummaryText(outcome).section(QLatin1Char('\n'), 0, 1), QStringLiteral("使用者：（未填写）\n新泵，已保存"));
}

// A store that lost a pump's parameters row (a file written elsewhere, or edited by hand) still
// holds the pump: the download asks first, and keeping the records adds none of them twice and
// no second registration.
void DownloadFinishTest::pumpWithoutParametersRowIsStored()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(5, 9);
    const QString code = QString::fromLatin1(pump.bodyCode);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, pump, QStringLiteral("张三")).isEmpty());
    }
    QVERIFY(TestStore::run(store.path(), QStringLiteral("delete from %1").arg(PumpTables::parameters)));
    Answers answers{StoredPump::KeepRecords, true};
    PumpDatabase db(TestStore::store());
    const FinishOutcome outcome = finishDownload(db, downloadOf(pump, QStringLiteral("张三")), answers.questions());
    QCOMPARE(outcome.result, FinishOutcome::Result::Saved);
    for (const QString &table : {PumpTables::parameters, PumpTables::basalRates, PumpTables::registration})
        QCOMPARE(store.count(table, where.arg(code)), 1);
    for (const QString &table : {PumpTables::bolusRecords, PumpTables::dailyTotalRecords, PumpTables::primingRecords,
                                 PumpTables::alarmRecords})
        QCOMPARE(store.count(table, where.arg(code)), 5);
    QCOMPARE(answers.overwriteAsked, 1);
    QCOMPARE(outcome.mode, StoredPump::KeepRecords);
}

// Needs the full application, not the guiless one, because of the message boxes.
QTEST_MAIN(DownloadFinishTest)
#include "tst_downloadfinish.moc"
