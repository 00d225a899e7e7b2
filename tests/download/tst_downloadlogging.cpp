#include "downloadlogrows.h"
#include "logtables.h"
#include "downloadsession.h"
#include "messageboxanswer.h"
#include "operationlog.h"
#include "pseudoterminal.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storebackend.h"
#include "pumpremoval.h"
#include "pumpencoder.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "simstream.h"
#include "teststore.h"
#include "workstation.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeZone>
#include <QtTest>

using Button = QMessageBox::StandardButton;

namespace {

// The second argument decides the body code, so samplePump(5, 6) further down is the same pump
// with other records.
const SimPump pump = PumpEncoder::samplePump(3, 6);
const QString code = QString::fromLatin1(pump.bodyCode);

// The noise is part of what the line brought, so the log is expected to hold it along with the
// frames.
QByteArray noisyStream()
{
    StreamOptions options;
    options.noiseBytes = 17;
    return pumpStream(pump, options);
}

// What every row of an attempt on pty says, whatever its result.
void verifyRow(const DownloadLog::Entry &row, const QByteArray &bytes, const QString &port, const QDateTime &before)
{
    QCOMPARE(row.workstation, Workstation::hostName());
    QCOMPARE(row.port, port);
    // QCOMPARE wants the same type on both sides, hence the cast to the field's qint64.
    QCOMPARE(row.byteCount, qint64(bytes.size()));
    QVERIFY(!row.trimmed);
    QCOMPARE(downloadLogBytes().value(0), bytes);
    // A second of slack at either end allows for times stored more coarsely than the milliseconds
    // of currentDateTime().
    QVERIFY(row.start >= before.addSecs(-1));
    QVERIFY(row.end >= row.start);
    QVERIFY(row.end <= QDateTime::currentDateTime().addSecs(1));
}

} // namespace

// Every download attempt leaves one log row with the bytes the line brought.
class DownloadLoggingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(); }
    void savedDownload_data();
    void savedDownload();
    void failedSave();
    void unsavedAttempt_data();
    void unsavedAttempt();
    void deleteKeepsThePumpsDownloads();
    void olderLogGainsTimeZones();
};

void DownloadLoggingTest::savedDownload_data()
{
    QTest::addColumn<bool>("storedBefore");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QString>("result");

    // The answers follow the boxes in the order they appear. A new pump brings only the success
    // report; a stored one asks first, and 是 or 否 decides between overwriting and merging.
    QTest::newRow("new pump") << false << QList<Button>{QMessageBox::Ok} << QStringLiteral("新泵保存");
    QTest::newRow("stored, 是") << true << QList<Button>{QMessageBox::Yes, QMessageBox::Ok} << QStringLiteral("覆盖保存");
    QTest::newRow("stored, 否") << true << QList<Button>{QMessageBox::No, QMessageBox::Ok} << QStringLiteral("合并保存");
}

void DownloadLoggingTest::savedDownload()
{
    QFETCH(bool, storedBefore);
    QFETCH(QList<Button>, answers);
    QFETCH(QString, result);

    TestStore store;
    // Stored under the same name, so that no rename is asked.
    if (storedBefore) {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(5, 6), QStringLiteral("新用户")).isEmpty());
    }
    const QDateTime before = QDateTime::currentDateTime();
    const QByteArray stream = noisyStream();
    PseudoTerminal pty;
    DownloadSession session;
    QVERIFY(session.run(pty.slavePath(), QStringLiteral("新用户"), [&] { pty.write(stream); }, answers));
    QVERIFY(session.accepted());

    const QList<DownloadLog::Entry> rows = downloadLogRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().bodyCode, code);
    QCOMPARE(rows.first().result, result);
    verifyRow(rows.first(), stream, pty.slavePath(), before);
}

void DownloadLoggingTest::failedSave()
{
    TestStore store;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, pump, QStringLiteral("旧用户")).isEmpty());
    }
    QVERIFY(TestStore::refuse(QStringLiteral("delete"), PumpTables::bolusRecords));
    const QDateTime before = QDateTime::currentDateTime();
    const QByteArray stream = noisyStream();
    PseudoTerminal pty;
    DownloadSession session;
    QVERIFY(session.run(pty.slavePath(), QString(), [&] { pty.write(stream); }, {QMessageBox::Yes, QMessageBox::Ok}));
    QVERIFY(!session.accepted());
    // The user is told why the save failed, not about the log.
    const QString text = session.boxes().at(1).text();
    QVERIFY2(text.startsWith(QStringLiteral("保存失败：")) && text.contains(QStringLiteral("test refuses")), qPrintable(text));

    const QList<DownloadLog::Entry> rows = downloadLogRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().bodyCode, code);
    QCOMPARE(rows.first().result, QStringLiteral("保存失败"));
    verifyRow(rows.first(), stream, pty.slavePath(), before);
}

void DownloadLoggingTest::unsavedAttempt_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QList<int>>("sent"); // frames in the order of PumpEncoder::frames
    QTest::addColumn<QString>("bodyCode");
    QTest::addColumn<QString>("result");

    QTest::newRow("cable pulled") << "cable" << QList<int>{0, 1, 2} << code << QStringLiteral("通信中断");
    QTest::newRow("cable pulled before the identity") << "cable" << QList<int>{1, 2} << QString()
                                                      << QStringLiteral("通信中断");
    QTest::newRow("dialog closed") << "close" << QList<int>{0, 1, 2, 3, 4} << code << QStringLiteral("已取消");
    QTest::newRow("silent line, given up") << "silent" << QList<int>{} << QString() << QStringLiteral("未收到数据");
}

void DownloadLoggingTest::unsavedAttempt()
{
    QFETCH(QString, how);
    QFETCH(QList<int>, sent);
    QFETCH(QString, bodyCode);
    QFETCH(QString, result);

    TestStore store;
    TestStore::createSchema();
    const QList<QByteArray> frames = PumpEncoder::frames(pump);
    QByteArray bytes;
    for (int index : sent)
        bytes += frames.at(index);
    const QDateTime before = QDateTime::currentDateTime();
    DownloadSession session;
    QString port;
    {
        PseudoTerminal pty;
        port = pty.slavePath();
        QVERIFY(session.run(port, QString(), [&] {
            pty.write(bytes);
            QTRY_COMPARE_WITH_TIMEOUT(session.form.progress->value(), int(sent.size()), 10000);
            if (how == "cable") {
                pty.closeMaster();
                return;
            }
            if (how == "silent")
                return; // the run gives up on its own
            MessageBoxAnswer yes(QMessageBox::Yes);
            session.form.close->click();
            QVERIFY(yes.seen());
        }, {}, 2 * DownloadRun::silentLimitMs));
    }
    QCOMPARE(store.count(PumpTables::parameters), 0);

    const QList<DownloadLog::Entry> rows = downloadLogRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().bodyCode, bodyCode);
    QCOMPARE(rows.first().result, result);
    verifyRow(rows.first(), bytes, port, before);
}

// Deleting a pump keeps the patient's downloads, so that one can be imported again; the operation
// log keeps the fact.
void DownloadLoggingTest::deleteKeepsThePumpsDownloads()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const SimPump other = PumpEncoder::samplePump(2, 9);
    for (const SimPump &saved : {pump, other}) {
        DownloadLog::Entry entry;
        entry.rawBytes = PumpEncoder::frames(saved).join();
        QVERIFY2(saveDownload(db, decodedDownload(saved), QStringLiteral("王芳"), StoredPump::Absent,
                              QDateTime::currentDateTime(), &entry),
                 qPrintable(db.lastError()));
    }
    QVERIFY2(deletePump(db, code), qPrintable(db.lastError()));

    const QList<DownloadLog::Entry> rows = downloadLogRows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.last().bodyCode, code);
    QCOMPARE(rows.first().bodyCode, QString::fromLatin1(other.bodyCode));
    QList<OperationLog::Line> lines;
    QVERIFY(OperationLog::read(db, code, &lines));
    QCOMPARE(lines.value(0).operation, QStringLiteral("删除"));
}

// A log made by an earlier version has no time zone or clock offset: both are added on connect,
// a saved download fills them, and the rows already there keep them empty.
void DownloadLoggingTest::olderLogGainsTimeZones()
{
    TestStore store;
    const QString older = TestStore::store()->backend().createLogTable(LogTables::downloads)
                              .remove(QStringLiteral(", %1 TEXT, %2 INTEGER").arg(LogTables::timeZone, LogTables::clockOffset));
    QVERIFY(!older.contains(LogTables::timeZone));
    QVERIFY(TestStore::run(PumpDatabase::fileName, older));
    QVERIFY(TestStore::run(PumpDatabase::fileName,
                           QStringLiteral("insert into 下载记录 (机身码, 开始时间, 结果) values ('%1', '2024-01-01 08:00:00', '%2')")
                               .arg(code, OperationLog::text(OperationLog::Operation::NewPump))));

    const QDateTime savedAt(QDate(2025, 3, 1), QTime(10, 0));
    SimPump fast = pump;
    fast.clock = PumpEncoder::clockAt(savedAt.addSecs(-90 * 60)); // the pump runs 90 minutes slow
    DownloadLog::Entry row;
    row.start = savedAt;
    row.end = savedAt.addSecs(30);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY2(!storeSamplePump(db, fast, QStringLiteral("新用户"), savedAt, &row).isEmpty(), qPrintable(db.lastError()));
        QList<DownloadLog::Entry> saved;
        QVERIFY(DownloadLog::savedDownloads(db, code, 10, &saved));
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.first().timeZone, QString::fromUtf8(QTimeZone::systemTimeZoneId()));
        QCOMPARE(saved.first().clockOffsetSeconds, std::optional<qint64>(-90 * 60));
        QCOMPARE(saved.last().timeZone, QString());
        QVERIFY(!saved.last().clockOffsetSeconds);
    }
}

QTEST_MAIN(DownloadLoggingTest)
#include "tst_downloadlogging.moc"
