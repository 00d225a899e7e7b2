#include "downloadlog.h"
#include "downloadsession.h"
#include "logtables.h"
#include "pseudoterminal.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QLabel>
#include <QRegularExpression>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

using Button = QMessageBox::StandardButton;
using Counts = QList<int>;

namespace {

// The seven tables in the order in which the counts below are given.
const QStringList tables{PumpTables::parameters,        PumpTables::basalRates,     PumpTables::registration,
                         PumpTables::bolusRecords,      PumpTables::dailyTotalRecords,
                         PumpTables::primingRecords,    PumpTables::alarmRecords};

// The counts stand in the order of tables, so Counts{1, 1, 1, 4, 4, 4, 4} means one row each of
// parameters, basal rates and registration, then four rows in each of the record tables.
// Reordering tables changes the meaning of every expected list.
Counts rowCounts(const TestStore &store, const QString &bodyCode)
{
    Counts counts;
    for (const QString &table : tables)
        counts << store.count(table, QStringLiteral("机身码='%1'").arg(bodyCode));
    return counts;
}

// Takes column 1 of each matching row as the record number. The rows stay in the order in which
// the store returns them, and knownPump compares that order too.
QStringList recordNumbers(const TestStore &store, const QString &table, const QString &bodyCode)
{
    QStringList numbers;
    for (const QStringList &row : store.rows(table, QStringLiteral("机身码='%1'").arg(bodyCode)))
        numbers << row.at(1);
    return numbers;
}

// One download of pump through the real dialog on a pseudo-terminal.
bool download(DownloadSession &session, PseudoTerminal &pty, const SimPump &pump, const QString &user,
              const QList<Button> &answers)
{
    // The lambda holds pty and pump by reference, so it may be called only while this function is
    // still running.
    return session.run(pty.slavePath(), user, [&] { pty.write(PumpEncoder::frames(pump).join()); }, answers);
}

} // namespace

class DownloadSavingTest : public QObject
{
    Q_OBJECT
private slots:
    void newPump_data();
    void newPump();
    void knownPump_data();
    void knownPump();
    void anotherUsersPumpCancelled();
    void emptyRecordLists();
    void modeAndAlarmNames_data();
    void modeAndAlarmNames();
    void failedSaveChangesNothing();
    void pumpClockWarning_data();
    void pumpClockWarning();
};

void DownloadSavingTest::newPump_data()
{
    QTest::addColumn<QString>("user");
    QTest::newRow("Chinese name") << QStringLiteral("张三");
    // Pasted into an SQL text, this name would end the string and drop the registration table. The
    // test expects it back from column 6 character for character.
    QTest::newRow("quotes and SQL") << QStringLiteral("O'Brien \"小李\"'); drop table 仪器登记; --");
}

void DownloadSavingTest::newPump()
{
    QFETCH(QString, user);
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(4);
    const QString code = QString::fromLatin1(pump.bodyCode);
    // The stored stamp has no seconds, so it can lie before the moment of saving: a test begun at
    // 10:00:40 and saved at 10:00:45 reads back as 10:00:00. The 60 seconds taken off keep such a
    // stamp within the range.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    {
        // The block ends the session and closes the terminal before the tables are read.
        PseudoTerminal pty;
        DownloadSession session;
        QVERIFY(download(session, pty, pump, user, {QMessageBox::Ok}));
        QVERIFY(session.accepted());
        QCOMPARE(session.dialog.bodyCode(), code);
        // No overwrite question for a pump the database does not know.
        QCOMPARE(session.boxes().answered(), 1);
        QCOMPARE(session.boxes().at(0).title(), QStringLiteral("下载提示"));
        QVERIFY(session.boxes().at(0).text().startsWith(QStringLiteral("下载成功\n")));
        QCOMPARE(session.boxes().at(0).icon(), QMessageBox::Information);
        // The bar must end at 6, one step for each of the six frames a pump sends.
        QCOMPARE(session.form.progress->value(), 6);
    }
    QCOMPARE(rowCounts(store, code), (Counts{1, 1, 1, 4, 4, 4, 4}));

    const QStringList registration = store.rows(PumpTables::registration).value(0);
    // Only the body code and the user are filled in by a download; the four fields after the code
    // stay empty. If no row was stored, value(0) gives an empty list and this comparison fails
    // before at(6) is reached.
    QCOMPARE(registration.mid(0, 5), (QStringList{code, "", "", "", ""}));
    QCOMPARE(registration.at(6), user);
    const QDateTime stamp = QDateTime::fromString(registration.at(5), QStringLiteral("yyyy-MM-dd hh:mm"));
    QVERIFY2(stamp.isValid() && stamp >= before && stamp <= QDateTime::currentDateTime(), qPrintable(registration.at(5)));
}

void DownloadSavingTest::knownPump_data()
{
    QTest::addColumn<Button>("answer");
    QTest::addColumn<Counts>("counts");
    // Counts alone would not show which records survived, so the record numbers are compared as
    // well.
    QTest::addColumn<QStringList>("bolusNumbers");

    // The earlier download had 3 records per kind, the new one has 2, both of them stored already.
    QTest::newRow("Yes replaces everything") << QMessageBox::Yes << Counts{1, 1, 1, 2, 2, 2, 2}
                                             << QStringList{"1", "2"};
    // If the two known records were inserted again, there would be 3 + 2 = 5 rows instead of 3.
    QTest::newRow("No keeps the old records, nothing twice") << QMessageBox::No << Counts{1, 1, 1, 3, 3, 3, 3}
                                                             << QStringList{"1", "2", "3"};
}

void DownloadSavingTest::knownPump()
{
    QFETCH(Button, answer);
    QFETCH(Counts, counts);
    QFETCH(QStringList, bolusNumbers);

    TestStore store;
    const SimPump other = PumpEncoder::samplePump(3, 2);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(3), QStringLiteral("旧用户")).isEmpty());
        QVERIFY(!storeSamplePump(db, other, QStringLiteral("别人")).isEmpty());
    }

    const SimPump pump = PumpEncoder::samplePump(2);
    const QString code = QString::fromLatin1(pump.bodyCode);
    {
        PseudoTerminal pty;
        DownloadSession session;
        // A new name for a stored pump is asked about first, before the records; 是 renames.
        QVERIFY(download(session, pty, pump, QStringLiteral("新用户"), {QMessageBox::Yes, answer, QMessageBox::Ok}));
        QVERIFY(session.accepted());
        QCOMPARE(session.boxes().answered(), 3);
        QCOMPARE(session.boxes().at(0).title(), QStringLiteral("使用者姓名"));
        QCOMPARE(session.boxes().at(1).title(), QStringLiteral("数据保存"));
        QCOMPARE(session.boxes().at(1).text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("数据库已存在机身号:%1,是否覆盖数据？").arg(code));
        QCOMPARE(session.boxes().at(1).icon(), QMessageBox::Warning);
        QVERIFY(session.boxes().at(2).text().startsWith(QStringLiteral("下载成功\n")));
    }
    QCOMPARE(rowCounts(store, code), counts);
    QCOMPARE(recordNumbers(store, PumpTables::bolusRecords, code), bolusNumbers);
    QCOMPARE(store.rows(PumpTables::registration, QStringLiteral("机身码='%1'").arg(code)).value(0).value(6),
             QStringLiteral("新用户"));
    // The other pump is untouched either way.
    QCOMPARE(rowCounts(store, QString::fromLatin1(other.bodyCode)), (Counts{1, 1, 1, 3, 3, 3, 3}));
}

// A stored pump downloaded under another name: 取消 in the first question saves nothing, asks
// nothing more and keeps what came over the line in the history.
void DownloadSavingTest::anotherUsersPumpCancelled()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(2);
    const QString code = QString::fromLatin1(pump.bodyCode);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, PumpEncoder::samplePump(3), QStringLiteral("张三")).isEmpty());
    }
    const Counts before = rowCounts(store, code);
    const int history = store.count(LogTables::downloads);
    {
        PseudoTerminal pty;
        DownloadSession session;
        QVERIFY(download(session, pty, pump, QStringLiteral("李四"), {QMessageBox::Cancel, QMessageBox::Ok}));
        QCOMPARE(session.boxes().answered(), 2);
        QCOMPARE(session.boxes().at(0).title(), QStringLiteral("使用者姓名"));
        QVERIFY2(session.boxes().at(1).text().contains(QStringLiteral("下载历史")), qPrintable(session.boxes().at(1).text()));
    }
    QCOMPARE(rowCounts(store, code), before);
    QCOMPARE(store.rows(PumpTables::registration, QStringLiteral("机身码='%1'").arg(code)).value(0).value(6),
             QStringLiteral("张三"));
    QCOMPARE(store.count(LogTables::downloads), history + 1);
    QCOMPARE(store.count(LogTables::downloads, QStringLiteral("结果='%1'").arg(DownloadLog::cancelled)), 1);
}

// A pump without records must still get its parameters, basal rates and registration. The empty
// user name must not bring up a further box either, since only one answer is given.
void DownloadSavingTest::emptyRecordLists()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(0);
    {
        PseudoTerminal pty;
        DownloadSession session;
        QVERIFY(download(session, pty, pump, QString(), {QMessageBox::Ok}));
        QVERIFY(session.accepted());
    }
    QCOMPARE(rowCounts(store, QString::fromLatin1(pump.bodyCode)), (Counts{1, 1, 1, 0, 0, 0, 0}));
}

void DownloadSavingTest::modeAndAlarmNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("modeName");
    QTest::addColumn<int>("alarmCode");
    QTest::addColumn<QString>("alarmName");

    QTest::newRow("known") << 2 << QStringLiteral("B0 模式") << 3 << QStringLiteral("无药量报警");
    // The alarm code 0x0A has to appear in lower-case hexadecimal, as a. The mode 4 reads the same
    // in either base.
    QTest::newRow("unknown, kept with the code") << 4 << QStringLiteral("未知模式（4）") << 0x0A
                                                << QStringLiteral("未知报警（代码a）");
}

void DownloadSavingTest::modeAndAlarmNames()
{
    QFETCH(int, mode);
    QFETCH(QString, modeName);
    QFETCH(int, alarmCode);
    QFETCH(QString, alarmName);

    TestStore store;
    SimPump pump = PumpEncoder::samplePump(1);
    pump.infuseMode = quint8(mode);
    // samplePump(1) makes a single alarm record, so the changed one is also the row read back
    // below. With no records, first() would have nothing to return.
    pump.alarmRecords.first().value = quint16(alarmCode);
    {
        PseudoTerminal pty;
        DownloadSession session;
        QVERIFY(download(session, pty, pump, QString(), {QMessageBox::Ok}));
        QVERIFY(session.accepted());
    }
    QCOMPARE(store.rows(PumpTables::parameters).value(0).value(3), modeName);
    QCOMPARE(store.rows(PumpTables::alarmRecords).value(0).value(4), alarmName);
}

void DownloadSavingTest::failedSaveChangesNothing()
{
    TestStore store;
    const SimPump pump = PumpEncoder::samplePump(3);
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(!storeSamplePump(db, pump, QStringLiteral("旧用户")).isEmpty());
    }
    QList<QList<QStringList>> before;
    for (const QString &table : tables)
        before << store.rows(table);

    // The alarm records cannot be read: their table is a view of one that is gone, which every
    // connection finds listed and so does not create again. They are saved last, after every other
    // delete and insert of the save.
    QVERIFY(TestStore::run(store.path(), QStringLiteral("drop table 报警记录")));
    QVERIFY(TestStore::run(store.path(), QStringLiteral("create view 报警记录 as select * from 报警记录_已删除")));

    PseudoTerminal pty;
    DownloadSession session;
    // The stored records cannot all be read, so no honest question can be asked: the save fails.
    QVERIFY(download(session, pty, PumpEncoder::samplePump(5), QStringLiteral("新用户"), {QMessageBox::Ok}));
    QVERIFY(!session.accepted());
    QVERIFY(session.dialog.isVisible());
    QCOMPARE(session.boxes().answered(), 1);
    QCOMPARE(session.boxes().at(0).title(), QStringLiteral("下载提示"));
    QCOMPARE(session.boxes().at(0).icon(), QMessageBox::Warning);
    const QString text = session.boxes().at(0).text();
    QVERIFY2(text.startsWith(QStringLiteral("保存失败：")) && text.contains(PumpTables::alarmRecords), qPrintable(text));
    QCOMPARE(session.form.status->text(), QStringLiteral("保存失败"));
    QVERIFY(session.form.download->isEnabled());

    for (int i = 0; i < tables.size() - 1; ++i)
        QCOMPARE(store.rows(tables.at(i)), before.at(i));

    // With the table back, the same dialog saves on the next try.
    QVERIFY(TestStore::run(store.path(), QStringLiteral("drop view 报警记录")));
    QVERIFY(TestStore::run(store.path(), PumpStatements::createTable(PumpTables::alarmRecords)));
    QVERIFY(download(session, pty, PumpEncoder::samplePump(5), QStringLiteral("新用户"),
                     {QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok}));
    QVERIFY(session.accepted());
    QCOMPARE(rowCounts(store, QString::fromLatin1(pump.bodyCode)), (Counts{1, 1, 1, 5, 5, 5, 5}));
}

void DownloadSavingTest::pumpClockWarning_data()
{
    using Clock = std::array<quint8, 5>;
    QTest::addColumn<Clock>("clock");
    QTest::addColumn<QString>("warning"); // a pattern; empty when no second box may come

    // The rows are built once, before the first of them runs, and the pump's clock carries no
    // seconds. Built at 10:00:59, the first row sends 08:00; saved at 10:01:01, the difference is
    // 2 hours and 1 minute, hence the optional group in the pattern.
    const QDateTime now = QDateTime::currentDateTime();
    // The minute may turn between encoding and saving.
    QTest::newRow("2 hours behind") << PumpEncoder::clockAt(now.addSecs(-2 * 3600))
                                    << QStringLiteral("^泵时钟比电脑时钟慢 2 小时( 1 分钟)?，请校准泵的时间$");
    // A lead of three minutes must be tolerated without a warning.
    QTest::newRow("3 minutes ahead") << PumpEncoder::clockAt(now.addSecs(3 * 60)) << QString();
    // The bytes run year, month, day, hour, minute. 0x1a has a digit above 9 and so is no BCD
    // number, and the warning must show the bytes as they came: 26-1a-05 10:00.
    QTest::newRow("invalid BCD") << Clock{0x26, 0x1a, 0x05, 0x10, 0x00}
                                 << QStringLiteral("^泵的系统时间（26-1a-05 10:00）不是有效的日期和时间，请校准泵的时间$");
}

void DownloadSavingTest::pumpClockWarning()
{
    using Clock = std::array<quint8, 5>;
    QFETCH(Clock, clock);
    QFETCH(QString, warning);
    TestStore store;
    SimPump pump = PumpEncoder::samplePump(2);
    pump.clock = clock;
    PseudoTerminal pty;
    DownloadSession session;
    // One answer more is supplied when a warning is expected. Comparing answered() with the size
    // of this list then also catches a warning that never came.
    const QList<Button> answers = warning.isEmpty() ? QList<Button>{QMessageBox::Ok}
                                                    : QList<Button>{QMessageBox::Ok, QMessageBox::Ok};
    QVERIFY(download(session, pty, pump, QStringLiteral("张三"), answers));
    QVERIFY(session.accepted());
    QCOMPARE(session.boxes().answered(), answers.size());
    QVERIFY(session.boxes().at(0).text().startsWith(QStringLiteral("下载成功\n")));
    // The pump's data is kept whatever its clock says.
    QCOMPARE(rowCounts(store, QString::fromLatin1(pump.bodyCode)), (Counts{1, 1, 1, 2, 2, 2, 2}));
    // Without a warning there is no second box, so at(1) below must not be reached.
    if (warning.isEmpty())
        return;
    QCOMPARE(session.boxes().at(1).title(), QStringLiteral("泵时钟"));
    QCOMPARE(session.boxes().at(1).icon(), QMessageBox::Warning);
    // match() looks for the pattern anywhere in the text; the ^ and $ in the patterns are what
    // make it cover the whole message.
    QVERIFY2(QRegularExpression(warning).match(session.boxes().at(1).text()).hasMatch(),
             qPrintable(session.boxes().at(1).text()));
}

// The dialog and its boxes are widgets and need the QApplication that QTEST_MAIN sets up. The moc
// file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(DownloadSavingTest)
#include "tst_downloadsaving.moc"
