#include "pumpdatabase.h"
#include "pumpstored.h"
#include "pumptables.h"
#include "storedbodycodes.h"
#include "teststore.h"

#include <QtTest>

// Every stored pump is listed, whichever of the seven tables holds its rows: the same pumps that
// pumpStored() calls stored, on a file and on a server alike.
class StoredBodyCodesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyStoredPumpListed_data();
    void everyStoredPumpListed();
};

void StoredBodyCodesTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void StoredBodyCodesTest::everyStoredPumpListed_data()
{
    QTest::addColumn<QString>("table");
    for (const PumpTables::Table &table : PumpTables::all())
        if (table.name != PumpTables::parameters)
            QTest::newRow(qPrintable(table.name)) << table.name;
}

void StoredBodyCodesTest::everyStoredPumpListed()
{
    QFETCH(QString, table);
    TestStore store;
    TestStore::createSchema();
    // Parameters rows keep the order they were stored in, duplicates too; the pumps without one
    // follow in body-code order (bytes, not the locale's), once each, and a row without a body code names no pump.
    for (const char *code : {"9000000000B", "10000000001", "9000000000B"})
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into 仪器参数 (机身码) values('%1')").arg(code)));
    for (const char *code : {"7000000000A", "a0000000003", "30000000003", "10000000001", "B0000000005", "7000000000A"})
        QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into \"%1\" (机身码) values('%2')").arg(table, code)));
    QVERIFY(TestStore::run(store.path(), QStringLiteral("insert into \"%1\" (机身码) values(null)").arg(table)));

    PumpDatabase db(TestStore::store());
    db.open();
    QStringList codes;
    QVERIFY2(readStoredBodyCodes(db, &codes), qPrintable(db.lastError()));
    QCOMPARE(codes, (QStringList{"9000000000B", "10000000001", "9000000000B", "30000000003", "7000000000A", "B0000000005", "a0000000003"}));
    for (const QString &code : std::as_const(codes)) {
        bool stored = false;
        QVERIFY(pumpStored(db, code, &stored));
        QVERIFY2(stored, qPrintable(code));
    }
}

QTEST_MAIN(StoredBodyCodesTest)
#include "tst_storedbodycodes.moc"
