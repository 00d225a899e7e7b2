#include "pumpdatabase.h"
#include "teststore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {

const QString table = QStringLiteral("多种值");
const QString missingTable = QStringLiteral("没有这张表");

QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    return bytes;
}

// Columns of the kinds the store's tables and logs hold, and one row of NULLs.
void fillTable(PumpDatabase &db)
{
    QVERIFY2(db.exec(QStringLiteral("create table %1 (编号 BIGINT, 文字 TEXT, 整数 INTEGER, 小数 DOUBLE PRECISION, "
                                    "字节 %2, 时间 TIMESTAMP)")
                         .arg(table, TestStore::onServer() ? QStringLiteral("BYTEA") : QStringLiteral("BLOB"))),
             qPrintable(db.lastError()));
    const QString insert = QStringLiteral("insert into %1 values (?, ?, ?, ?, ?, ?)").arg(table);
    const QList<QVariantList> rows{
        {1, QStringLiteral("张三（“一”）'?"), 42, 2.5, everyByte(), QStringLiteral("2027-01-03 10:20:30")},
        {-7, QStringLiteral("C:\\泵\\"), -1, -0.125, QByteArray("\\x00'"), QStringLiteral("2026-12-31 23:59:59")},
        {9007199254740993LL, QString(QStringLiteral("")), 0, 1e300, QByteArray(), QStringLiteral("2000-02-29 00:00:00")},
    };
    for (const QVariantList &row : rows)
        QVERIFY2(db.exec(insert, row), qPrintable(db.lastError()));
    QVERIFY2(db.exec(QStringLiteral("insert into %1 values (4, NULL, NULL, NULL, NULL, NULL)").arg(table)),
             qPrintable(db.lastError()));
}

// The answer the driver's own read of the select gives.
SelectAnswer driverRead(PumpDatabase &db, const BoundSelect &select)
{
    SelectAnswer answer;
    const auto query = db.query(select.statement, select.values);
    if (!query)
        return answer;
    const QSqlRecord record = query->record();
    for (int column = 0; column < record.count(); ++column)
        answer.columns << record.fieldName(column);
    while (query->next()) {
        QVariantList row;
        for (int column = 0; column < record.count(); ++column)
            row << query->value(column);
        answer.rows << row;
    }
    return answer;
}

QString describe(const QVariant &value)
{
    return QStringLiteral("%1%2 %3")
        .arg(QString::fromLatin1(value.metaType().name()), value.isNull() ? QStringLiteral(" null") : QString(),
             value.typeId() == QMetaType::QByteArray ? QString::fromLatin1(value.toByteArray().toHex())
                                                     : value.toString());
}

} // namespace

// Several selects read together: on a server in one message through libpq, on a file one by one;
// the same values as the driver's reads, and a failure of any of them a failure of all.
class SeveralSelectsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void valuesAsTheDriverReadsThem();
    void aRefusedSelectFailsTheWhole_data();
    void aRefusedSelectFailsTheWhole();
    void changeGetsItsFirstRead_data();
    void changeGetsItsFirstRead();

private:
    std::unique_ptr<TestStore> m_store;
};

void SeveralSelectsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void SeveralSelectsTest::init()
{
    m_store = std::make_unique<TestStore>();
    TestStore::createSchema();
    PumpDatabase db(TestStore::store());
    db.open();
    fillTable(db);
}

void SeveralSelectsTest::cleanup()
{
    m_store.reset();
}

void SeveralSelectsTest::valuesAsTheDriverReadsThem()
{
    PumpDatabase db(TestStore::store());
    db.open();
    const QList<BoundSelect> selects{
        {QStringLiteral("select * from %1 order by 编号").arg(table), {}},
        // Values bound, a "?" in a quoted text left alone.
        {QStringLiteral("select 编号, '?' as 问号, 文字 from %1 where 文字 = ? or 整数 = ?").arg(table),
         {QStringLiteral("张三（“一”）'?"), -1}},
        {QStringLiteral("select 字节 from %1 where 编号 = ?").arg(table), {1}},
        // No row: the columns are still named.
        {QStringLiteral("select 文字, 小数 from %1 where 编号 = ?").arg(table), {12345}},
        {QStringLiteral("select count(*), max(小数), min(编号) from %1").arg(table), {}},
    };
    QList<SelectAnswer> answers;
    QVERIFY2(db.querySeveral(selects, &answers), qPrintable(db.lastError()));
    QCOMPARE(answers.size(), selects.size());
    for (qsizetype i = 0; i < selects.size(); ++i) {
        const SelectAnswer expected = driverRead(db, selects.at(i));
        QCOMPARE(answers.at(i).columns, expected.columns);
        QCOMPARE(answers.at(i).rows.size(), expected.rows.size());
        for (qsizetype row = 0; row < expected.rows.size(); ++row)
            for (qsizetype column = 0; column < expected.columns.size(); ++column) {
                const QVariant &got = answers.at(i).rows.at(row).at(column);
                const QVariant &want = expected.rows.at(row).at(column);
                const QString where = QStringLiteral("select %1, row %2, %3: %4, the driver %5")
                                          .arg(i).arg(row).arg(expected.columns.at(column), describe(got), describe(want));
                QVERIFY2(got.metaType() == want.metaType() && got.isNull() == want.isNull() && got == want,
                         qPrintable(where));
            }
    }
    QCOMPARE(answers.at(2).rows.first().first().toByteArray(), everyByte());
    QCOMPARE(answers.at(1).rows.size(), 2);
}

void SeveralSelectsTest::aRefusedSelectFailsTheWhole_data()
{
    QTest::addColumn<int>("refused");
    QTest::newRow("the first") << 0;
    QTest::newRow("one in the middle") << 1;
    QTest::newRow("the last") << 2;
}

void SeveralSelectsTest::aRefusedSelectFailsTheWhole()
{
    QFETCH(int, refused);
    PumpDatabase db(TestStore::store());
    db.open();
    const BoundSelect good{QStringLiteral("select 文字 from %1 where 编号 = ?").arg(table), {1}};
    // Without values: the server's message quotes the statement, whose values the driver writes in.
    const BoundSelect bad{QStringLiteral("select 文字 from %1").arg(missingTable), {}};
    QList<BoundSelect> selects(3, good);
    selects[refused] = bad;
    QList<SelectAnswer> answers{SelectAnswer{{QStringLiteral("left over")}, {}}};
    QVERIFY(!db.querySeveral(selects, &answers));
    QVERIFY(answers.isEmpty());
    const QString failure = db.lastError();
    QVERIFY2(failure.contains(missingTable), qPrintable(failure));
    // In the words of the same select refused alone.
    QVERIFY(!db.query(bad.statement, bad.values));
    QCOMPARE(failure, db.lastError());

    // The session is left as it was: the next reads go through.
    QVERIFY2(db.querySeveral({good, good}, &answers), qPrintable(db.lastError()));
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers.last().rows.value(0).value(0).toString(), QStringLiteral("张三（“一”）'?"));
    QVERIFY(db.query(good.statement, good.values));
}

void SeveralSelectsTest::changeGetsItsFirstRead_data()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<bool>("done");
    QTest::newRow("answered") << QStringLiteral("select count(*) from %1 where 编号 = ?").arg(table) << true;
    QTest::newRow("refused") << QStringLiteral("select count(*) from %1 where 编号 = ?").arg(missingTable) << false;
}

// A change's first read, on a server sent with the BEGIN and the pump's lock: work gets its answer
// and writes; a refused read fails the change with nothing written, and the session goes on.
void SeveralSelectsTest::changeGetsItsFirstRead()
{
    QFETCH(QString, read);
    QFETCH(bool, done);
    PumpDatabase db(TestStore::store());
    db.open();
    const QString code = QStringLiteral("12345678901");
    bool worked = false;
    const bool changed = db.inTransactionAfterRead(
        {read, {1}},
        [&](const SelectAnswer &answer) {
            worked = true;
            if (answer.rows.value(0).value(0).toInt() != 1)
                return db.refuse(QStringLiteral("wrong answer"));
            return db.exec(QStringLiteral("insert into %1 (编号, 文字) values (?, ?)").arg(table), {5, code});
        },
        code);
    QCOMPARE(changed, done);
    QCOMPARE(worked, done);
    if (!done)
        QVERIFY2(db.lastError().contains(missingTable), qPrintable(db.lastError()));
    const auto written = db.query(QStringLiteral("select count(*) from %1 where 编号 = 5").arg(table));
    QVERIFY2(written && written->next(), qPrintable(db.lastError()));
    QCOMPARE(written->value(0).toInt(), done ? 1 : 0);
}

QTEST_GUILESS_MAIN(SeveralSelectsTest)
#include "tst_severalselects.moc"
