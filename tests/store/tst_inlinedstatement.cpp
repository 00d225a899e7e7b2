#include "inlinedstatement.h"
#include "pumpdatabase.h"
#include "teststore.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QtTest>

namespace {

const QString table = QStringLiteral("文字往返");

QSqlDriver &sqliteDriver()
{
    // Static, so the driver returned by reference stays valid between calls. The connection is not
    // opened here; formatting needs no database file.
    static QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("formatting only"));
    return *db.driver();
}

} // namespace

class InlinedStatementTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void placeholdersOutsideQuotesOnly_data();
    void placeholdersOutsideQuotesOnly();
    void valuesComeBackAsStored_data();
    void valuesComeBackAsStored();
    void manyRowsInBatches();
};

void InlinedStatementTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void InlinedStatementTest::placeholdersOutsideQuotesOnly_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("expected");
    QTest::newRow("text quoted, quote doubled") << "select ?" << QVariantList{"a'b"} << "select 'a''b'";
    QTest::newRow("number as a text the column types") << "x = ?" << QVariantList{42} << "x = '42'";
    // A null QString is still a text and becomes two quotes; only a QVariant without any value, as
    // in the next row, becomes NULL.
    QTest::newRow("null text stored empty") << "x = ?" << QVariantList{QString()} << "x = ''";
    QTest::newRow("no value is NULL") << "x = ?" << QVariantList{QVariant()} << "x = NULL";
    QTest::newRow("? in a text literal") << "select '?', ?" << QVariantList{"v"} << "select '?', 'v'";
    QTest::newRow("? in a quoted name") << "select \"列?\" from t where a = ?" << QVariantList{"v"}
                                           << "select \"列?\" from t where a = 'v'";
    // The doubled quote does not end the literal, so the first question mark is still text and
    // only the second takes the value.
    QTest::newRow("doubled quote inside a literal") << "select 'it''s ?', ?" << QVariantList{"v"} << "select 'it''s ?', 'v'";
    // If the inserted "?" were scanned again, "b" would land in its place and the second
    // placeholder would be left without a value.
    QTest::newRow("value holding ? is not scanned") << "select ?, ?" << QVariantList{"?", "b"} << "select '?', 'b'";
}

void InlinedStatementTest::placeholdersOutsideQuotesOnly()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, values);
    QFETCH(QString, expected);
    QCOMPARE(inlinedStatement(statement, values, sqliteDriver()), expected);
}

// Whatever a value holds, it comes back as it went in, on either backend.
void InlinedStatementTest::valuesComeBackAsStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Holds the zero byte, the quote and the backslash as well as bytes that are no valid UTF-8,
    // so neither text handling nor a stop at zero goes unnoticed.
    QByteArray every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    QTest::newRow("quotes and a statement") << "x'); drop table 仪器参数; --" << QByteArray("'\\");
    // The bytes are the four characters \x00, not one zero byte. They look like PostgreSQL's hex
    // form of a bytea and must not be read as such.
    QTest::newRow("backslashes") << "C:\\pump\\new\\'" << QByteArray("\\x00");
    QTest::newRow("question marks") << "? ?? $1 :a" << QByteArray("?");
    QTest::newRow("Chinese and full-width") << "张三（“一”）　" << QByteArray();
    QTest::newRow("every byte") << "" << every;
}

void InlinedStatementTest::valuesComeBackAsStored()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString blob = TestStore::onServer() ? QStringLiteral("bytea") : QStringLiteral("blob");
    QVERIFY(db.exec(QStringLiteral("create table %1 (文字 text, 数 integer, 字节 %2)").arg(table, blob)));
    QVERIFY2(db.exec(QStringLiteral("insert into %1 values (?, ?, ?)").arg(table), {text, 7, bytes}), qPrintable(db.lastError()));
    const auto query = db.query(QStringLiteral("select 文字, 数, 字节 from %1 where 文字 = ? and 数 = ?").arg(table), {text, 7});
    QVERIFY(query && query->next());
    QCOMPARE(query->value(0).toString(), text);
    QCOMPARE(query->value(1).toInt(), 7);
    QCOMPARE(query->value(2).toByteArray(), bytes);
}

// A batch larger than one message is split, and every row arrives once.
void InlinedStatementTest::manyRowsInBatches()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(db.exec(QStringLiteral("create table %1 (文字 text, 数 integer)").arg(table)));
    QList<QVariantList> rows;
    const QString long_ = QString(4096, QChar(0x5F20));
    for (int i = 0; i < 3000; ++i)
        rows << QVariantList{long_ + QString::number(i), i};
    QVERIFY(inlinedBatches(QStringLiteral("insert into t values (?, ?)"), rows, sqliteDriver()).size() > 1);
    QVERIFY2(db.inTransaction([&] { return db.execEach(QStringLiteral("insert into %1 values (?, ?)").arg(table), rows); }),
             qPrintable(db.lastError()));
    const auto query = db.query(QStringLiteral("select count(*), count(distinct 文字), sum(数) from %1").arg(table));
    QVERIFY(query && query->next());
    QCOMPARE(query->value(0).toInt(), 3000);
    QCOMPARE(query->value(1).toInt(), 3000);
    QCOMPARE(query->value(2).toLongLong(), 3000LL * 2999 / 2);
}

QTEST_GUILESS_MAIN(InlinedStatementTest)
#include "tst_inlinedstatement.moc"
