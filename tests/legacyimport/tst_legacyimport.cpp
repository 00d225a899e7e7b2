#include "accessfile.h"
#include "exportedtable.h"
#include "importcommand.h"
#include "legacyimport.h"
#include "legacysource.h"
#include "operationlog.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "pumptables.h"
#include "teststore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <cmath>

namespace {

const QString dataFolder = QStringLiteral(LEGACY_DATA);

QByteArray checksum(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A fixture copied into a folder of its own, so that anything written beside it shows.
class LegacyCopy
{
public:
    explicit LegacyCopy(const QString &fixture) : m_path(m_dir.filePath(fixture))
    {
        QFile::copy(QDir(dataFolder).filePath(fixture), m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_checksum = checksum(m_path);
    }
    const QString &path() const { return m_path; }
    bool unchanged() const { return checksum(m_path) == m_checksum; }
    QStringList folder() const { return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_checksum;
};

LegacyImportSummary importFile(const QString &path, const LegacyImportOptions &options = {}, LegacyPreview *shown = nullptr)
{
    QString error;
    std::unique_ptr<AccessFile> file = AccessFile::open(path, &error);
    if (!file) {
        qWarning() << error;
        return {};
    }
    PumpDatabase db(TestStore::store());
    db.open();
    LegacySource source(*file);
    const LegacyPreview preview = previewLegacyFile(source, &db);
    if (shown)
        *shown = preview;
    return importLegacyFile(source, preview, db, path, options);
}

// A pump's rows of a table in the order they were stored, as texts; NULL as "<NULL>".
QList<QStringList> storedRows(const QString &table, const QString &bodyCode)
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<QStringList> rows;
    auto query = db.query(PumpStatements::selectInRowOrder(table, db.backend()), {bodyCode});
    while (query && query->next()) {
        QStringList row;
        for (int column = 0; column < query->record().count(); ++column)
            row << (query->isNull(column) ? QStringLiteral("<NULL>") : query->value(column).toString());
        rows << row;
    }
    return rows;
}

int operationLines()
{
    PumpDatabase db(TestStore::store());
    db.open();
    QList<OperationLog::Line> lines;
    OperationLog::read(db, {}, &lines);
    return int(std::count_if(lines.cbegin(), lines.cend(), [](const OperationLog::Line &line) {
        return line.operation == QStringLiteral("导入旧版数据");
    }));
}

// The program's forms of the columns a file may keep as Date/Time.
QString dateForm(const QString &column)
{
    if (column == QStringLiteral("系统时间"))
        return QStringLiteral("yy-MM-dd hh:mm");
    if (column == QStringLiteral("下载时间"))
        return QStringLiteral("yyyy-MM-dd hh:mm");
    if (column == QStringLiteral("日期"))
        return QStringLiteral("yy年MM月dd日");
    if (column == QStringLiteral("时间"))
        return QStringLiteral("hh时mm分");
    return {};
}

// Whether a stored cell is the exported cell in the program's form; why not otherwise.
QString mismatch(const QString &column, const ExportedTable::Cell &exported, const QString &stored)
{
    if (!exported.quoted && exported.text.isEmpty())
        return stored.isEmpty() ? QString() : QStringLiteral("NULL stored as %1").arg(stored);
    if (exported.quoted) {
        const QDateTime date = QDateTime::fromString(exported.text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        const QString expected = date.isValid() && !dateForm(column).isEmpty() ? date.toString(dateForm(column)) : exported.text;
        return stored == expected ? QString() : QStringLiteral("expected %1, stored %2").arg(expected, stored);
    }
    bool storedIsNumber = false;
    const double storedValue = stored.toDouble(&storedIsNumber);
    const double exportedValue = exported.text.toDouble();
    if (!storedIsNumber || float(storedValue) != float(exportedValue))
        return QStringLiteral("number %1 stored as %2").arg(exported.text, stored);
    const bool wholeTenths = std::fabs(float(exportedValue) * 10 - std::round(float(exportedValue) * 10)) < 1e-4;
    if (column.startsWith(QStringLiteral("时段")) && wholeTenths && !QRegularExpression(QStringLiteral("^-?\\d+\\.\\d$")).match(stored).hasMatch())
        return QStringLiteral("basal rate %1 stored as %2").arg(exported.text, stored);
    if (column == PumpTables::recordNumberColumn && stored.contains(QLatin1Char('.')))
        return QStringLiteral("record number %1 stored as %2").arg(exported.text, stored);
    if (column != PumpTables::recordNumberColumn && !column.startsWith(QStringLiteral("时段")) && wholeTenths
        && stored.section(QLatin1Char('.'), 1).size() > 1)
        return QStringLiteral("amount %1 stored as %2").arg(exported.text, stored);
    return {};
}

const QStringList recordTables{PumpTables::bolusRecords, PumpTables::dailyTotalRecords, PumpTables::primingRecords,
                               PumpTables::alarmRecords};

} // namespace

class LegacyImportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void storedCellsAreTheExportedOnes_data();
    void storedCellsAreTheExportedOnes();
    void secondImportAddsNothing();
    void storedPumpKeepsWhatItHas();
    void typedCells_data();
    void typedCells();
    void pumpsRefused_data();
    void pumpsRefused();
    void filesRefused_data();
    void filesRefused();
    void readsInPassesAndCancels();
    void commandOutcomes_data();
    void commandOutcomes();
};

void LegacyImportTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (QStandardPaths::findExecutable(QStringLiteral("mdb-export")).isEmpty())
        QFAIL("mdb-export (Debian's mdbtools) is needed to check the import");
}

void LegacyImportTest::storedCellsAreTheExportedOnes_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *fixture : {"clinic-2000-text.mdb", "clinic-2003-typed.mdb", "clinic-2010-other-types.accdb",
                                   "missing-alarms-table.mdb", "every-type.mdb", "every-type.accdb",
                                   "every-type-2007.accdb", "large.mdb"})
        QTest::newRow(fixture) << QString::fromUtf8(fixture);
}

void LegacyImportTest::storedCellsAreTheExportedOnes()
{
    QFETCH(QString, fixture);
    TestStore store;
    const LegacyCopy copy(fixture);
    const QStringList folderBefore = copy.folder();
    const LegacyImportSummary summary = importFile(copy.path());
    QVERIFY2(summary.failure.isEmpty(), qPrintable(summary.failure));
    QVERIFY(summary.refused.isEmpty());
    QVERIFY(summary.added > 0);
    QVERIFY(copy.unchanged());
    QCOMPARE(copy.folder(), folderBefore);

    for (const PumpTables::Table &table : PumpTables::all()) {
        const ExportedTable exported = ExportedTable::of(copy.path(), table.name);
        if (!exported.error.isEmpty()) {
            QCOMPARE(store.count(table.name), 0); // a table the file lacks
            continue;
        }
        QList<int> position; // of each program column in the export
        for (const QString &column : table.columns)
            position << int(exported.columns.indexOf(column));
        QHash<QString, QList<QStringList>> stored;
        QHash<QString, int> next;
        for (const QList<ExportedTable::Cell> &row : exported.rows) {
            const QString code = row.at(position.at(0)).text;
            if (!stored.contains(code))
                stored.insert(code, storedRows(table.name, code));
            const QStringList storedRow = stored.value(code).value(next[code]++);
            QCOMPARE(storedRow.size(), table.columns.size());
            for (int column = 0; column < table.columns.size(); ++column) {
                const QString why = mismatch(table.columns.at(column), row.at(position.at(column)), storedRow.at(column));
                QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("%1 %2 %3: %4").arg(table.name, code, table.columns.at(column), why)));
            }
        }
        QCOMPARE(store.count(table.name), int(exported.rows.size()));
    }
    QCOMPARE(operationLines(), summary.added);
}

void LegacyImportTest::secondImportAddsNothing()
{
    TestStore store;
    const LegacyCopy copy(QStringLiteral("clinic-2003-typed.mdb"));
    const LegacyImportSummary first = importFile(copy.path());
    QCOMPARE(first.added, 2);
    QList<int> counts;
    for (const PumpTables::Table &table : PumpTables::all())
        counts << store.count(table.name);
    const LegacyImportSummary second = importFile(copy.path());
    QCOMPARE(second.added, 0);
    QCOMPARE(second.merged, 0);
    QCOMPARE(second.unchanged, 2);
    QCOMPARE(second.recordsAdded, QList<int>(4, 0));
    QList<int> countsAfter;
    for (const PumpTables::Table &table : PumpTables::all())
        countsAfter << store.count(table.name);
    QCOMPARE(countsAfter, counts);
    QCOMPARE(operationLines(), 2);
    QCOMPARE(store.count(QStringLiteral("回收站")), 0);
    QVERIFY(copy.unchanged());
}

void LegacyImportTest::storedPumpKeepsWhatItHas()
{
    TestStore store;
    const LegacyCopy copy(QStringLiteral("clinic-2000-text.mdb"));
    const QString code = QStringLiteral("93857083934");
    const ExportedTable bolus = ExportedTable::of(copy.path(), PumpTables::bolusRecords);
    QList<ExportedTable::Cell> firstBolus;
    for (const auto &row : bolus.rows)
        if (row.at(0).text == code && firstBolus.isEmpty())
            firstBolus = row;
    QVERIFY(!firstBolus.isEmpty());
    {
        // As a download of the pump would have left it: other settings, another name, one of the records.
        PumpDatabase db(TestStore::store());
        db.open();
        QVariantList parameters(17, QStringLiteral("1"));
        parameters[0] = code;
        QVariantList basal(26, QStringLiteral("0.5"));
        basal[0] = code;
        QVERIFY(db.exec(PumpStatements::insertInto(PumpTables::parameters), parameters));
        QVERIFY(db.exec(PumpStatements::insertInto(PumpTables::basalRates), basal));
        QVERIFY(db.exec(PumpStatements::insertInto(PumpTables::registration),
                        {code, QStringLiteral("男"), QString(""), QString(""), QString(""), QStringLiteral("2024-01-01 08:00"), QStringLiteral("张三丰")}));
        QVERIFY(db.exec(PumpStatements::insertInto(PumpTables::bolusRecords),
                        {code, 7, firstBolus.at(2).text, firstBolus.at(3).text, firstBolus.at(4).text}));
    }
    const int fileBolus = int(std::count_if(bolus.rows.cbegin(), bolus.rows.cend(), [&](const auto &row) { return row.at(0).text == code; }));
    const LegacyImportSummary summary = importFile(copy.path());
    QCOMPARE(summary.merged, 1);
    QCOMPARE(summary.added, 2);
    QCOMPARE(store.count(PumpTables::bolusRecords, QStringLiteral("机身码='%1'").arg(code)), fileBolus);
    QCOMPARE(storedRows(PumpTables::registration, code).value(0).value(6), QStringLiteral("张三丰"));
    QCOMPARE(storedRows(PumpTables::parameters, code).size(), 1);
    QCOMPARE(storedRows(PumpTables::parameters, code).value(0).value(2), QStringLiteral("1"));
    QCOMPARE(storedRows(PumpTables::basalRates, code).value(0).value(2), QStringLiteral("0.5"));
    QCOMPARE(store.count(QStringLiteral("回收站")), 0);
}

void LegacyImportTest::typedCells_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("bodyCode");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    const QString pump = QStringLiteral("0a1b2c3d4e5");
    const QString empty = QStringLiteral("0f0f0f0f0f0");
    const QString parameters = PumpTables::parameters;
    const QString basal = PumpTables::basalRates;
    const QString registration = PumpTables::registration;
    QTest::newRow("Date/Time pump clock") << parameters << pump << 0 << 1 << "12-05-23 14:30";
    QTest::newRow("Currency amount") << parameters << pump << 0 << 2 << "120.5";
    QTest::newRow("Memo mode") << parameters << pump << 0 << 3 << "B1 模式";
    QTest::newRow("Byte") << parameters << pump << 0 << 4 << "75";
    QTest::newRow("Integer") << parameters << pump << 0 << 5 << "300";
    QTest::newRow("Single") << parameters << pump << 0 << 6 << "12.3";
    QTest::newRow("Long") << parameters << pump << 0 << 7 << "65535";
    QTest::newRow("Yes/No") << parameters << pump << 0 << 8 << "1";
    QTest::newRow("two decimals kept") << parameters << pump << 0 << 9 << "1.25";
    QTest::newRow("Double noise") << parameters << pump << 0 << 10 << "8.3";
    QTest::newRow("Single noise") << parameters << pump << 0 << 11 << "40.1";
    QTest::newRow("Currency whole") << parameters << pump << 0 << 14 << "10";
    QTest::newRow("Text amount") << parameters << pump << 0 << 16 << "7.6";
    QTest::newRow("NULL amount") << parameters << empty << 0 << 2 << "";
    QTest::newRow("NULL clock") << parameters << empty << 0 << 1 << "";
    QTest::newRow("No") << parameters << empty << 0 << 8 << "0";
    QTest::newRow("NULL spare") << basal << pump << 0 << 1 << "";
    QTest::newRow("Single rate") << basal << pump << 0 << 2 << "0.1";
    QTest::newRow("Currency rate") << basal << pump << 0 << 3 << "0.2";
    QTest::newRow("Long rate") << basal << pump << 0 << 4 << "0.0";
    QTest::newRow("Single rate noise") << basal << pump << 0 << 5 << "0.4";
    QTest::newRow("whole Long rate") << basal << pump << 0 << 8 << "1.0";
    QTest::newRow("rate of two decimals kept") << basal << empty << 0 << 2 << "0.05";
    QTest::newRow("Double height") << registration << pump << 0 << 2 << "165.5";
    QTest::newRow("Integer age") << registration << pump << 0 << 3 << "42";
    QTest::newRow("Single weight") << registration << pump << 0 << 4 << "58.5";
    QTest::newRow("Date/Time download") << registration << pump << 0 << 5 << "2013-01-02 03:04";
    QTest::newRow("NULL name") << registration << empty << 0 << 6 << "";
    QTest::newRow("Double number") << PumpTables::bolusRecords << pump << 1 << 1 << "2";
    QTest::newRow("Date/Time date") << PumpTables::bolusRecords << pump << 1 << 2 << "12年05月21日";
    QTest::newRow("NULL value") << PumpTables::bolusRecords << pump << 1 << 4 << "";
    QTest::newRow("Date/Time time") << PumpTables::dailyTotalRecords << pump << 0 << 3 << "23时59分";
    QTest::newRow("invalid date kept") << PumpTables::dailyTotalRecords << pump << 1 << 2 << "12年13月40日";
    QTest::newRow("Currency of four decimals kept") << PumpTables::dailyTotalRecords << pump << 1 << 4 << "12.3456";
    QTest::newRow("Long value") << PumpTables::primingRecords << pump << 0 << 4 << "150";
    QTest::newRow("Memo alarm") << PumpTables::alarmRecords << pump << 1 << 4 << "未知报警（代码6）";
    QTest::newRow("empty alarm") << PumpTables::alarmRecords << empty << 0 << 4 << "";
}

void LegacyImportTest::typedCells()
{
    QFETCH(QString, table);
    QFETCH(QString, bodyCode);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, stored);
    TestStore store;
    const LegacyCopy copy(QStringLiteral("every-type.mdb"));
    const LegacyImportSummary summary = importFile(copy.path());
    QCOMPARE(summary.added, 2);
    QCOMPARE(storedRows(table, bodyCode).value(row).value(column), stored);
    // Kept as the file had them: the two decimals, the empty amounts and times of the second pump.
    QCOMPARE(summary.notFitting, 21);
    const QString notes = summary.notes.join(QLatin1Char('\n'));
    QVERIFY2(notes.contains(QStringLiteral("“备注”")), qPrintable(notes));
    QVERIFY2(notes.contains(QStringLiteral("“患者备注”")), qPrintable(notes));
}

void LegacyImportTest::pumpsRefused_data()
{
    QTest::addColumn<QString>("bodyCode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("present twice") << "aaaaaaaaaaa" << "出现两次";
    QTest::newRow("not a body code") << "xyz" << "不是 11 位十六进制数字";
    QTest::newRow("record number not whole") << "12345678901" << "序号“2.5”不是整数";
    QTest::newRow("records without parameters") << "ccccccccccc" << "没有该泵的仪器参数";
}

void LegacyImportTest::pumpsRefused()
{
    QFETCH(QString, bodyCode);
    QFETCH(QString, reason);
    TestStore store;
    const LegacyCopy copy(QStringLiteral("problems.mdb"));
    const LegacyImportSummary summary = importFile(copy.path());
    QCOMPARE(summary.added, 1);
    QString found;
    for (const auto &refused : summary.refused)
        if (refused.first == bodyCode)
            found = refused.second;
    QVERIFY2(found.contains(reason), qPrintable(found));
    for (const PumpTables::Table &table : PumpTables::all())
        QCOMPARE(store.count(table.name, QStringLiteral("机身码='%1'").arg(bodyCode)), 0);
    // The good pump's tables import; the table lacking a column is named and left out.
    const QString good = QStringLiteral("'11111111111'");
    QCOMPARE(store.count(PumpTables::bolusRecords, QStringLiteral("机身码=") + good), 1);
    QCOMPARE(store.count(PumpTables::alarmRecords, QStringLiteral("机身码=") + good), 1);
    QCOMPARE(store.count(PumpTables::primingRecords), 0);
    QVERIFY(summary.notes.contains(QStringLiteral("表“装药排气记录”缺少列“排气量”，该表未导入")));
    QVERIFY(summary.text(copy.path()).contains(QStringLiteral("排气量")));
}

void LegacyImportTest::filesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QFile fixture(QDir(dataFolder).filePath(QStringLiteral("clinic-2000-text.mdb")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray access = fixture.readAll();
    QTest::newRow("text") << QByteArray("机身码,序号\n") << "不是 Access 数据库文件";
    QTest::newRow("empty") << QByteArray() << "不是 Access 数据库文件";
    QTest::newRow("a SQLite file") << QByteArray("SQLite format 3\0", 16).leftJustified(8192, '\0') << "不是 Access 数据库文件";
    QTest::newRow("cut short") << access.left(access.size() / 2 + 100) << "不完整";
    QTest::newRow("first page only") << access.left(4096) << "不完整";
    QTest::newRow("encrypted") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8).leftJustified(8192, '\0') << "已加密";
    QByteArray damaged = access;
    for (qsizetype i = 4096; i < damaged.size(); ++i)
        damaged[i] = char(0xFF);
    QTest::newRow("damaged") << damaged << "已损坏";
}

void LegacyImportTest::filesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    TestStore store;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.mdb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString error;
    QVERIFY(!AccessFile::open(path, &error));
    QVERIFY2(error.contains(message) && error.contains(path), qPrintable(error));
    const ImportCommandOutcome outcome = runImportCommand(TestStore::store(), path);
    QCOMPARE(outcome.end, ImportCommandOutcome::End::Unreadable);
    QCOMPARE(outcome.message, error);
    QCOMPARE(checksum(path), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    if (!TestStore::onServer())
        QVERIFY(!QFile::exists(store.path()));
}

void LegacyImportTest::readsInPassesAndCancels()
{
    TestStore store;
    const LegacyCopy copy(QStringLiteral("large.mdb"));
    LegacyImportOptions options;
    options.recordsPerPass = 1200; // two pumps a pass
    QList<int> progress;
    options.progress = [&](int done, int total) {
        progress << done;
        return !(done == 5 && total == 20);
    };
    LegacyImportSummary summary = importFile(copy.path(), options);
    QVERIFY(summary.cancelled);
    QCOMPARE(summary.added, 5);
    QCOMPARE(summary.notImported, 15);
    QCOMPARE(progress, QList<int>({1, 2, 3, 4, 5}));
    QCOMPARE(store.count(PumpTables::bolusRecords), 5 * 500);
    QVERIFY(summary.text(copy.path()).contains(QStringLiteral("其余 15 台未导入")));
    // The rest come with the next import; each pump's records in the file's order.
    options.progress = {};
    summary = importFile(copy.path(), options);
    QCOMPARE(summary.added, 15);
    QCOMPARE(summary.unchanged, 5);
    QCOMPARE(store.count(PumpTables::bolusRecords), 20 * 500);
    const QList<QStringList> rows = storedRows(PumpTables::bolusRecords, QStringLiteral("10000000013"));
    QCOMPARE(rows.size(), 500);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).at(1), QString::number(i + 1));
}

void LegacyImportTest::commandOutcomes_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<ImportCommandOutcome::End>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("all imported") << "clinic-2000-text.mdb" << ImportCommandOutcome::End::Imported << "新泵 3 台";
    QTest::newRow("a table missing") << "missing-alarms-table.mdb" << ImportCommandOutcome::End::ContentRefused
                                     << "没有表“报警记录”";
    QTest::newRow("pumps refused") << "problems.mdb" << ImportCommandOutcome::End::ContentRefused << "未导入（有问题）4 台";
}

void LegacyImportTest::commandOutcomes()
{
    QFETCH(QString, fixture);
    QFETCH(ImportCommandOutcome::End, end);
    QFETCH(QString, message);
    TestStore store;
    const LegacyCopy copy(fixture);
    const ImportCommandOutcome outcome = runImportCommand(TestStore::store(), copy.path());
    QCOMPARE(outcome.end, end);
    QVERIFY2(outcome.message.contains(message), qPrintable(outcome.message));
    QVERIFY(copy.unchanged());
}

QTEST_GUILESS_MAIN(LegacyImportTest)
#include "tst_legacyimport.moc"
