/*
 * Checks which SQLSTATE codes serverErrorText answers with a sentence of its own and which give an
 * empty text.
 */
#include "servererrortext.h"

#include <QSqlError>
#include <QtTest>

class ServerErrorTextTest : public QObject
{
    Q_OBJECT
private slots:
    void sentenceForCode_data();
    void sentenceForCode();
};

void ServerErrorTextTest::sentenceForCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("part"); // empty: no sentence, the server's text stands
    QTest::newRow("no permission") << "42501" << "没有这项权限";
    QTest::newRow("lock timeout") << "55P03" << "等待超时";
    QTest::newRow("disk full") << "53100" << "磁盘已满";
    QTest::newRow("no such database") << "3D000" << "没有这个数据库";
    QTest::newRow("wrong password") << "28P01" << "~/.pgpass";
    QTest::newRow("server shutting down") << "57P01" << "重新启动";
    QTest::newRow("connection failure") << "08006" << "连接断开";
    // This code has no row of its own kind: the first two characters, 08, are enough for the
    // connection sentence.
    QTest::newRow("connection class, other") << "08000" << "连接断开";
    QTest::newRow("unique violation") << "23505" << "";
    QTest::newRow("no code (connect failed)") << "" << "";
    // The first four characters of 42501 are not a match; outside the connection class the code
    // has to be complete.
    QTest::newRow("code starting like a class") << "4250" << "";
}

void ServerErrorTextTest::sentenceForCode()
{
    QFETCH(QString, code);
    QFETCH(QString, part);
    // The driver and database texts are the same in each row, so only the code can make the
    // difference.
    const QString text = serverErrorText(QSqlError("driver text", "database text", QSqlError::StatementError, code));
    if (part.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(part), qPrintable(text));
}

QTEST_APPLESS_MAIN(ServerErrorTextTest)
#include "tst_servererrortext.moc"
