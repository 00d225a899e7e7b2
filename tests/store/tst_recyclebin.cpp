#include "downloadsave.h"
#include "logtables.h"
#include "operationlog.h"
#include "pumpdatabase.h"
#include "pumpremoval.h"
#include "pumptables.h"
#include "recyclebin.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QtTest>

#include <set>

namespace {

using Rows = QMap<QString, QList<QStringList>>;

// Every row of the seven tables, each cell as text with its stored type, read on a separate
// connection: a value that came back as another type (a number as text) differs.
Rows pumpTables(const TestStore &store)
{
    Rows rows;
    for (const PumpTables::Table &table : PumpTables::all()) {
        QStringList typed;
        // Builds an expression that gives, for example, "text:007" where a number would give
        // "integer:7". Joining with NULL yields NULL, so a NULL cell also stays distinct from an
        // empty text, which gives "text:".
        for (const QString &column : table.columns)
            typed << (TestStore::onServer() ? QStringLiteral("pg_typeof(\"%1\")::text || ':' || \"%1\"::text")
                                            : QStringLiteral("typeof(\"%1\") || ':' || \"%1\""))
                         .arg(column);
        // In the order of the rows' texts: a restored pump's rows come after the other pumps'.
        QList<QStringList> tableRows = store.rows(QStringLiteral("(select %1 from \"%2\")").arg(typed.join(','), table.name));
        std::sort(tableRows.begin(), tableRows.end());
        rows[table.name] = tableRows;
    }
    return rows;
}

// The rows of one pump only.
Rows ofPump(const Rows &all, const QString &bodyCode)
{
    // Relies on the body code being the first column. Its cell reads type, colon, code, so the
    // part after the first colon is compared. A table without a match gets no key, so an empty
    // result means that the pump has no row in any table.
    Rows rows;
    for (auto it = all.begin(); it != all.end(); ++it)
        for (const QStringList &row : it.value())
            if (row.value(0).section(':', 1) == bodyCode)
                rows[it.key()] << row;
    return rows;
}

QList<RecycleBin::Entry> binEntries()
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<RecycleBin::Entry> entries;
    if (!RecycleBin::list(db, &entries))
        qWarning() << db.lastError();
    return entries;
}

QStringList operations(const QString &bodyCode)
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<OperationLog::Line> lines;
    OperationLog::read(db, bodyCode, &lines);
    QStringList texts;
    for (const OperationLog::Line &line : lines)
        texts << line.operation;
    return texts;
}

// Encodes a made-up pump and decodes it again, so the saved data has the form that a real download
// would have. The first number picks the pump, the second how many records each record table gets.
DownloadedData sample(int seed, int records)
{
    return decodedDownload(PumpEncoder::samplePump(records, seed));
}

// The same pump downloaded later: its first bolus record gone from its memory, one new one,
// another setting.
DownloadedData laterDownload(const DownloadedData &earlier)
{
    DownloadedData later = earlier;
    later.bolusRecords.removeFirst();
    later.bolusRecords << PumpRecord{QStringLiteral("26年12月16日"), QStringLiteral("09时15分"), QStringLiteral("4.5")};
    later.maxBolus = earlier.maxBolus + 1;
    return later;
}

bool save(const DownloadedData &data, StoredPump mode, const QString &userName = QStringLiteral("张三"))
{
    PumpDatabase db(TestStore::store());
    db.open();
    const bool saved = saveDownload(db, data, userName, mode, QDateTime::currentDateTime());
    if (!saved)
        qWarning() << db.lastError();
    return saved;
}

bool removePump(const QString &bodyCode)
{
    PumpDatabase db(TestStore::store());
    db.open();
    return deletePump(db, bodyCode);
}

// The pump's bolus records as (date, time, amount), sorted: what the pump recorded, without numbers.
QList<QStringList> bolusRecords(const TestStore &store, const QString &bodyCode)
{
    // The record number is left out because restoring can merge two downloads, and the number need
    // not stay the same. The code is pasted into the SQL as it is, so it may not contain a quote.
    auto rows = store.rows(QStringLiteral("(select 日期, 时间, 输注量 from 餐前大剂量输注记录 where 机身码='%1')").arg(bodyCode));
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

// Deletes and overwrites keep what they remove in the recycle bin; restoring gives it back.
class RecycleBinTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void deleteKeepsDownloadLogAndBin();
    void restoreGivesBackEveryRowExactly();
    void restoreAfterRedownloadKeepsNewerSettings();
    void overwrittenRecordsCanBeRestored();
    void purgeRemovesForGood();
    void goneEntryIsRefused();
    void forgedRowIsRefused();
    void restoreIntoAnotherUserNeedsTheirName();
    void staleEntryIsRefused_data();
    void staleEntryIsRefused();
};

void RecycleBinTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void RecycleBinTest::deleteKeepsDownloadLogAndBin()
{
    TestStore store;
    const DownloadedData data = sample(1, 4);
    DownloadLog::Entry download;
    download.bodyCode = data.bodyCode;
    download.start = download.end = QDateTime::currentDateTime();
    download.rawBytes = "frames";
    {
        PumpDatabase db(TestStore::store());
        db.open();
        QVERIFY(saveDownload(db, data, QStringLiteral("张三"), StoredPump::Absent, QDateTime::currentDateTime(), &download));
    }
    QVERIFY(removePump(data.bodyCode));
    QCOMPARE(store.count(LogTables::downloads), 1);
    const QList<RecycleBin::Entry> entries = binEntries();
    QCOMPARE(entries.size(), 1);
    const RecycleBin::Entry &entry = entries.first();
    QCOMPARE(entry.bodyCode, data.bodyCode);
    QCOMPARE(entry.removal, QStringLiteral("删除"));
    QCOMPARE(entry.userName, QStringLiteral("张三"));
    QVERIFY(!entry.workstation.isEmpty() && !entry.time.isEmpty());
    QCOMPARE(RecycleBin::rowCountsText(entry),
             QStringLiteral("仪器参数 1，仪器参数24时段基础率 1，仪器登记 1，餐前大剂量输注记录 4，日输注总量记录 4，"
                            "装药排气记录 4，报警记录 4"));
}

void RecycleBinTest::restoreGivesBackEveryRowExactly()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 6);
    const QString other = storeSamplePump(db, 2, 3);
    QVERIFY(!code.isEmpty() && !other.isEmpty());
    // Text kept as text although it looks like a number, and an empty text not made NULL.
    QVERIFY(db.exec(QStringLiteral("update 仪器登记 set 年龄='007', 体重='' where 机身码=?"), {code}));
    const Rows before = pumpTables(store);

    QVERIFY(removePump(code));
    QVERIFY(ofPump(pumpTables(store), code).isEmpty());
    const QList<RecycleBin::Entry> entries = binEntries();
    QCOMPARE(entries.size(), 1);
    QVERIFY2(RecycleBin::restore(db, entries.first()), qPrintable(db.lastError()));

    QCOMPARE(pumpTables(store), before);
    QVERIFY(binEntries().isEmpty());
    QCOMPARE(operations(code), QStringList({"恢复", "删除", "新泵保存"}));
}

void RecycleBinTest::restoreAfterRedownloadKeepsNewerSettings()
{
    TestStore store;
    const DownloadedData earlier = sample(1, 5);
    QVERIFY(save(earlier, StoredPump::Absent));
    const Rows removed = ofPump(pumpTables(store), earlier.bodyCode);
    QVERIFY(removePump(earlier.bodyCode));
    const DownloadedData later = laterDownload(earlier);
    QVERIFY(save(later, StoredPump::Absent, QStringLiteral("李四")));
    const Rows redownloaded = ofPump(pumpTables(store), earlier.bodyCode);

    PumpDatabase db(TestStore::store());
    db.open();
    // Confirmed by the user: the pump is now 李四's.
    QVERIFY2(RecycleBin::restore(db, binEntries().first(), QStringLiteral("李四")), qPrintable(db.lastError()));

    const Rows now = ofPump(pumpTables(store), earlier.bodyCode);
    for (const QString &settings : {PumpTables::parameters, PumpTables::basalRates, PumpTables::registration})
        QCOMPARE(now.value(settings), redownloaded.value(settings));
    // Each record once: the one the pump forgot comes back, none is doubled.
    QList<QStringList> expected = bolusRecords(store, earlier.bodyCode);
    QCOMPARE(expected.size(), later.bolusRecords.size() + 1);
    QCOMPARE(std::set<QStringList>(expected.begin(), expected.end()).size(), size_t(expected.size()));
    for (const QString &table : {PumpTables::dailyTotalRecords, PumpTables::primingRecords, PumpTables::alarmRecords})
        QCOMPARE(now.value(table), redownloaded.value(table));
    QVERIFY(now.value(PumpTables::bolusRecords).contains(removed.value(PumpTables::bolusRecords).first()));
}

void RecycleBinTest::overwrittenRecordsCanBeRestored()
{
    TestStore store;
    const DownloadedData earlier = sample(1, 5);
    QVERIFY(save(earlier, StoredPump::Absent));
    const QList<QStringList> before = bolusRecords(store, earlier.bodyCode);
    const DownloadedData later = laterDownload(earlier);
    QVERIFY(save(later, StoredPump::Overwrite));
    const Rows overwritten = ofPump(pumpTables(store), earlier.bodyCode);
    QCOMPARE(bolusRecords(store, earlier.bodyCode).size(), later.bolusRecords.size());

    const QList<RecycleBin::Entry> entries = binEntries();
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries.first().removal, QStringLiteral("覆盖"));
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY2(RecycleBin::restore(db, entries.first()), qPrintable(db.lastError()));

    QList<QStringList> expected = before;
    expected << QStringList{later.bolusRecords.last().date, later.bolusRecords.last().time, later.bolusRecords.last().value};
    std::sort(expected.begin(), expected.end());
    QCOMPARE(bolusRecords(store, earlier.bodyCode), expected);
    QCOMPARE(ofPump(pumpTables(store), earlier.bodyCode).value(PumpTables::parameters),
             overwritten.value(PumpTables::parameters));
}

void RecycleBinTest::purgeRemovesForGood()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 3);
    const QString other = storeSamplePump(db, 2, 3);
    QVERIFY(removePump(code) && removePump(other));
    const QList<RecycleBin::Entry> entries = binEntries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.first().bodyCode, other); // newest first
    QVERIFY2(RecycleBin::purge(db, entries.last()), qPrintable(db.lastError()));
    QCOMPARE(binEntries().size(), 1);
    QCOMPARE(binEntries().first().bodyCode, other);
    QVERIFY(ofPump(pumpTables(store), code).isEmpty());
    QCOMPARE(operations(code).first(), QStringLiteral("永久删除"));
}

// Restored or purged elsewhere meanwhile: said, nothing changed.
void RecycleBinTest::goneEntryIsRefused()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 3);
    QVERIFY(removePump(code));
    const RecycleBin::Entry entry = binEntries().first();
    QVERIFY(RecycleBin::restore(db, entry));
    const Rows restored = pumpTables(store);
    QVERIFY(!RecycleBin::restore(db, entry));
    QVERIFY2(db.lastError().contains(QStringLiteral("回收站中已没有这一项")), qPrintable(db.lastError()));
    QVERIFY(!RecycleBin::purge(db, entry));
    QVERIFY2(db.lastError().contains(QStringLiteral("回收站中已没有这一项")), qPrintable(db.lastError()));
    QCOMPARE(pumpTables(store), restored);
    QCOMPARE(operations(code).first(), QStringLiteral("恢复"));
}

// A bin row whose content names another pump must not put rows under the wrong patient.
void RecycleBinTest::forgedRowIsRefused()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 3);
    QVERIFY(removePump(code));
    QVERIFY(db.exec(QStringLiteral("update 回收站 set 内容=replace(内容, ?, '99999999999')"), {code}));
    QVERIFY(!RecycleBin::restore(db, binEntries().first()));
    QVERIFY2(db.lastError().contains(QStringLiteral("已损坏")), qPrintable(db.lastError()));
    QCOMPARE(store.count(PumpTables::parameters), 0);
    QCOMPARE(binEntries().size(), 1);
}

// The name confirmed must be the one registered when the change runs: stored again for a third
// patient after the question, nothing changes.
void RecycleBinTest::restoreIntoAnotherUserNeedsTheirName()
{
    TestStore store;
    const DownloadedData earlier = sample(1, 5);
    QVERIFY(save(earlier, StoredPump::Absent));
    QVERIFY(removePump(earlier.bodyCode));
    QVERIFY(save(laterDownload(earlier), StoredPump::Absent, QStringLiteral("李四")));
    const Rows before = pumpTables(store);
    const RecycleBin::Entry entry = binEntries().first();
    QCOMPARE(entry.userName, QStringLiteral("张三"));

    PumpDatabase db(TestStore::store());
    db.open();
    for (const QString &confirmed : {QString(), QStringLiteral("张三"), QStringLiteral("王五")}) {
        QVERIFY(!RecycleBin::restore(db, entry, confirmed));
        QVERIFY2(db.lastError().contains(QStringLiteral("李四")), qPrintable(db.lastError()));
    }
    QCOMPARE(pumpTables(store), before);
    QCOMPARE(binEntries().size(), 1);
}

void RecycleBinTest::staleEntryIsRefused_data()
{
    QTest::addColumn<bool>("earlierFile");
    QTest::newRow("new database") << false;
    QTest::newRow("file of an earlier version") << true;
}

// A bin dialog left open at one workstation while another purged the entry and the pump was
// deleted again: its 恢复 and 永久删除 must not reach the newer entry.
void RecycleBinTest::staleEntryIsRefused()
{
    QFETCH(bool, earlierFile);
    TestStore store;
    if (earlierFile) {
        SKIP_ON_TEST_SERVER();
        // The bin as earlier versions made it: a freed number is given again.
        QVERIFY(TestStore::run(store.path(), QStringLiteral("create table 回收站 (编号 INTEGER PRIMARY KEY, 时间 TEXT, "
                                                            "工作站 TEXT, 系统用户 TEXT, 操作 TEXT, 机身码 TEXT, 使用者 TEXT, "
                                                            "行数 TEXT, 内容 TEXT)")));
    }
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = storeSamplePump(db, 1, 3);
    QVERIFY(removePump(code));
    const RecycleBin::Entry shown = binEntries().first();
    QVERIFY(RecycleBin::purge(db, shown));
    QCOMPARE(storeSamplePump(db, 1, 4), code);
    QVERIFY(removePump(code));
    const QList<RecycleBin::Entry> newer = binEntries();
    QCOMPARE(newer.size(), 1);
    if (!earlierFile)
        QVERIFY(newer.first().number != shown.number);

    QVERIFY(!RecycleBin::restore(db, shown));
    QVERIFY2(db.lastError().contains(QStringLiteral("回收站中已没有这一项")), qPrintable(db.lastError()));
    QVERIFY(!RecycleBin::purge(db, shown));
    QCOMPARE(binEntries().size(), 1);
    QCOMPARE(store.count(PumpTables::parameters), 0);
}

QTEST_GUILESS_MAIN(RecycleBinTest)
#include "tst_recyclebin.moc"
