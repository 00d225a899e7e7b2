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
    QTest::addColumn<QString>("databaseText");
    QTest::newRow("no permission") << "42501" << "没有这项权限" << "database text";
    QTest::newRow("lock timeout") << "55P03" << "等待超时" << "database text";
    QTest::newRow("disk full") << "53100" << "磁盘已满" << "database text";
    QTest::newRow("no such database") << "3D000" << "没有这个数据库" << "database text";
    QTest::newRow("wrong password") << "28P01" << "~/.pgpass" << "database text";
    QTest::newRow("server shutting down") << "57P01" << "重新启动" << "database text";
    QTest::newRow("connection failure") << "08006" << "连接断开" << "database text";
    QTest::newRow("connection class, other") << "08000" << "连接断开" << "database text";
    QTest::newRow("unique violation") << "23505" << "" << "database text";
    QTest::newRow("no code (connect failed)") << "" << "" << "database text";
    QTest::newRow("code starting like a class") << "4250" << "" << "database text";
    QTest::newRow("session gone, no code") << "" << "连接断开" << "server closed the connection unexpectedly\n";
    QTest::newRow("session gone before the statement") << "" << "连接断开" << "no connection to the server\n";
    QTest::newRow("new session refused while stopping") << "" << "重新启动"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: FATAL:  the database system is shutting down\n";
    QTest::newRow("new session refused while starting") << "" << "重新启动"
        << "connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  the database system is starting up\n";
}

void ServerErrorTextTest::sentenceForCode()
{
    QFETCH(QString, code);
    QFETCH(QString, part);
    QFETCH(QString, databaseText);
    const QString text = serverErrorText(QSqlError("driver text", databaseText, QSqlError::StatementError, code));
    if (part.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(part), qPrintable(text));
}

QTEST_APPLESS_MAIN(ServerErrorTextTest)
#include "tst_servererrortext.moc"
