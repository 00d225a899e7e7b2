/*
 * Checks the wording encryptionText gives for a session's encryption state: each row holds two
 * flags, a protocol name and the full text expected.
 */
#include "sessionencryption.h"

#include <QtTest>

class SessionEncryptionTest : public QObject
{
    Q_OBJECT
private slots:
    void words_data();
    void words();
};

void SessionEncryptionTest::words_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("text");
    // The protocol name is reworded, not copied: "TLSv1.3" becomes "TLS 1.3".
    QTest::newRow("TLS 1.3") << true << true << "TLSv1.3" << "已加密（TLS 1.3）";
    QTest::newRow("TLS 1.2") << true << true << "TLSv1.2" << "已加密（TLS 1.2）";
    QTest::newRow("encrypted, protocol unnamed") << true << true << "" << "已加密";
    QTest::newRow("in the clear") << true << false << "" << "未加密";
    // No answer is no claim of either.
    QTest::newRow("server did not say") << false << false << "" << "无法得知连接是否加密";
}

void SessionEncryptionTest::words()
{
    QFETCH(bool, known);
    QFETCH(bool, encrypted);
    QFETCH(QString, protocol);
    QFETCH(QString, text);
    // The braces fill the argument by position; swapping the two flags would still compile.
    QCOMPARE(encryptionText({known, encrypted, protocol}), text);
}

QTEST_APPLESS_MAIN(SessionEncryptionTest)
#include "tst_sessionencryption.moc"
