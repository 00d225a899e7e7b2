/*
 * Checks how received bytes are written out as text: each in lower-case hexadecimal without a
 * leading zero and followed by a space, the last one too.
 */
#include "receivedhex.h"

#include <QtTest>

class ReceivedHexTest : public QObject
{
    Q_OBJECT
private slots:
    void dump_data();
    void dump();
};

void ReceivedHexTest::dump_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing") << QByteArray() << QString();
    // The explicit length is needed because a length taken from the string would stop before the
    // final zero byte.
    QTest::newRow("no leading zero, lowercase") << QByteArray("\x55\x0A\xFA\x00", 4) << QStringLiteral("55 a fa 0 ");
    QTest::newRow("line ends untouched") << QByteArray("\x0D\x0A", 2) << QStringLiteral("d a ");
    QTest::newRow("extremes") << QByteArray("\x01\x10\xFF", 3) << QStringLiteral("1 10 ff ");
}

void ReceivedHexTest::dump()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(receivedHexText(bytes), text);
}

QTEST_GUILESS_MAIN(ReceivedHexTest)
#include "tst_receivedhex.moc"
