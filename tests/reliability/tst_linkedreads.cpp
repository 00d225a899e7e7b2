#include "cuttingproxy.h"
#include "pumpdatabase.h"
#include "teststore.h"

#include <QtTest>

namespace {

const QStringList lostTexts{QStringLiteral("与数据库服务器的连接"), QStringLiteral("断开了")};
// A text only the selects read together carry, for the proxy's rules to find.
const QString mark = QStringLiteral("一起读的标记");

QList<BoundSelect> marked()
{
    return {{QStringLiteral("select ? as 值"), {QStringLiteral("第一")}},
            {QStringLiteral("select '%1', count(*) from 仪器参数 where 机身码 = ?").arg(mark), {QStringLiteral("x")}},
            {QStringLiteral("select ?::bytea"), {QByteArray("\0\1", 2)}}};
}

} // namespace

// Several selects read together while the link to the server is cut: a read is safe to repeat,
// so one cut costs a new session and the read goes through; a second cut fails it in the words
// of a lost link, with nothing read taken for an answer.
class LinkedReadsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cutDuringTheRead_data();
    void cutDuringTheRead();
};

void LinkedReadsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("a link to a server");
}

void LinkedReadsTest::cutDuringTheRead_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("read");
    const QString before = QStringLiteral("before:") + mark;
    const QString answer = QStringLiteral("answer:") + mark;
    QTest::newRow("before the server had them") << before << true;
    QTest::newRow("their answers lost") << answer << true;
    QTest::newRow("a part of the message through") << QStringLiteral("bytes:20") << true;
    QTest::newRow("lost, and lost again on the new session") << answer + QStringLiteral(" then ") + answer << false;
    QTest::newRow("cut before, then answers lost") << before + QStringLiteral(" then ") + answer << false;
}

void LinkedReadsTest::cutDuringTheRead()
{
    QFETCH(QString, rule);
    QFETCH(bool, read);
    TestStore store;
    CuttingProxy proxy;
    QVERIFY2(proxy.problem().isEmpty(), qPrintable(proxy.problem()));
    PumpDatabase db(proxy.routeProgram());
    QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));

    QVERIFY(proxy.arm(rule));
    QList<SelectAnswer> answers;
    const bool done = db.querySeveral(marked(), &answers);
    QVERIFY2(proxy.fired(), "the link was not cut");
    if (read) {
        QVERIFY2(done, qPrintable(db.lastError()));
        QCOMPARE(answers.size(), 3);
        QCOMPARE(answers.at(0).rows, QList<QVariantList>{{QStringLiteral("第一")}});
        QCOMPARE(answers.at(1).rows.value(0).value(1).toInt(), 0);
        QCOMPARE(answers.at(2).rows.value(0).value(0).toByteArray(), QByteArray("\0\1", 2));
        return;
    }
    QVERIFY(!done);
    QVERIFY(answers.isEmpty());
    for (const QString &text : lostTexts)
        QVERIFY2(db.lastError().contains(text), qPrintable(db.lastError()));
    // Once the link holds again, so does the read.
    QVERIFY(proxy.disarm());
    QVERIFY2(db.querySeveral(marked(), &answers), qPrintable(db.lastError()));
    QCOMPARE(answers.size(), 3);
}

QTEST_GUILESS_MAIN(LinkedReadsTest)
#include "tst_linkedreads.moc"
