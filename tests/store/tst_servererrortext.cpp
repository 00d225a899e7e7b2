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
    QTest::newRow("TLS session gone") << "" << "连接断开" << "SSL SYSCALL error: EOF detected\n";
    QTest::newRow("new session got no answer") << "" << "没有回应"
                                               << "connection to server at \"127.0.0.1\", port 5432 failed: timeout expired\n";
    QTest::newRow("new session refused while stopping") << "" << "重新启动"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: FATAL:  the database system is shutting down\n";
    QTest::newRow("new session refused while starting") << "" << "重新启动"
        << "connection to server on socket \"/run/postgresql/.s.PGSQL.5432\" failed: FATAL:  the database system is starting up\n";
    // A TLS connection refused, in PostgreSQL 15's libpq words, and in its Chinese translation
    // where it has one.
    QTest::newRow("certificate for another host") << "" << "主机名不符"
        << "connection to server at \"127.0.0.1\", port 5432 failed: server certificate for \"localhost\" (and 1 other "
           "name) does not match host name \"127.0.0.1\"\n";
    QTest::newRow("certificate for another host, Chinese") << "" << "主机名不符"
        << "连接到\"127.0.0.1\"上的服务器，端口5432失败：\"localhost\"的服务器证书与主机名不匹配\"127.0.0.1\"\n";
    QTest::newRow("unknown authority") << "" << "不是由诊所的根证书签发"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: SSL error: certificate verify failed\n";
    QTest::newRow("unknown authority, Chinese") << "" << "不是由诊所的根证书签发"
        << "连接到\"localhost\" (127.0.0.1)上的服务器，端口5432失败：SSL 错误: certificate verify failed\n";
    QTest::newRow("server without TLS") << "" << "不支持加密连接"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: server does not support SSL, but SSL "
           "was required\n";
    QTest::newRow("server without TLS, Chinese") << "" << "不支持加密连接"
        << "连接到\"localhost\" (127.0.0.1)上的服务器，端口5432失败：服务器不支持 SSL, 但是要求使用 SSL\n";
    QTest::newRow("no root.crt") << "" << "~/.postgresql/root.crt"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: root certificate file "
           "\"/home/nurse/.postgresql/root.crt\" does not exist\nEither provide the file or change sslmode to disable "
           "server certificate verification.\n";
    QTest::newRow("no root.crt, Chinese") << "" << "~/.postgresql/root.crt"
        << "连接到\"localhost\" (127.0.0.1)上的服务器，端口5432失败：根认证文件\"/home/nurse/.postgresql/root.crt\"不存在\n"
           "可以提供这个文件或者将sslmode改为禁用服务器认证检验.\n";
    QTest::newRow("no home for root.crt") << "" << "~/.postgresql/root.crt"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: could not get home directory to locate "
           "root certificate file\nEither provide the file or change sslmode to disable server certificate verification.\n";
    QTest::newRow("root certificate not readable") << "" << "无法读取诊所的根证书"
        << "connection to server at \"localhost\" (127.0.0.1), port 5432 failed: could not read root certificate file "
           "\"/etc/ca.txt\": no certificate or crl found\n";
    // Under TLS, the recommended set-up, a cut link, a wrong password and no server each get their own
    // sentence, the driver's words after it.
    QTest::newRow("link cut under TLS") << "" << "与数据库服务器的连接断开了"
        << "SSL SYSCALL error: EOF detected\n";
    QTest::newRow("link cut under TLS, newer OpenSSL") << "" << "与数据库服务器的连接断开了"
        << "SSL error: unexpected eof while reading\n";
    QTest::newRow("wrong password, no code") << "" << "密码错误或该用户不能登录"
        << "connection to server at \"db.clinic\" (10.0.0.5), port 5432 failed: FATAL:  password authentication "
           "failed for user \"pump_rw\"\n";
    QTest::newRow("wrong password, server in Chinese") << "" << "密码错误或该用户不能登录"
        << "connection to server at \"db.clinic\" (10.0.0.5), port 5432 failed: 致命错误:  用户 \"pump_rw\" Password 认证失败\n"
           "致命错误:  用户 \"pump_rw\" 口令认证失败\n";
    QTest::newRow("no password in ~/.pgpass") << "" << "密码错误或该用户不能登录"
        << "connection to server at \"db.clinic\" (10.0.0.5), port 5432 failed: fe_sendauth: no password supplied\n";
    QTest::newRow("host not allowed") << "" << "密码错误或该用户不能登录"
        << "connection to server at \"db.clinic\" (10.0.0.5), port 5432 failed: FATAL:  no pg_hba.conf entry for host "
           "\"10.0.0.9\", user \"pump_rw\", database \"pumps\", SSL encryption\n";
    QTest::newRow("no server at the port") << "" << "无法连接到数据库服务器"
        << "connection to server at \"db.clinic\" (10.0.0.5), port 5432 failed: Connection refused\n\tIs the server "
           "running on that host and accepting TCP/IP connections?\n";
    QTest::newRow("no server at the port, Chinese") << "" << "无法连接到数据库服务器"
        << "连接到\"db.clinic\" (10.0.0.5)上的服务器，端口5432失败：拒绝连接\n";
    QTest::newRow("unknown host") << "" << "无法连接到数据库服务器"
        << "could not translate host name \"db.clinc\" to address: Name or service not known\n";
    // A statement's failure that merely mentions such words is the server's own, with its code.
    QTest::newRow("statement text naming a host name") << "42601" << "" << "syntax error at \"does not match host name\"";
}

void ServerErrorTextTest::sentenceForCode()
{
    QFETCH(QString, code);
    QFETCH(QString, part);
    QFETCH(QString, databaseText);
    // Every row is passed as a StatementError, connection failures included, so the error type
    // cannot tell them apart. An empty part is checked with isEmpty() because contains() with an
    // empty string would accept any sentence.
    const QString text = serverErrorText(QSqlError("driver text", databaseText, QSqlError::StatementError, code));
    if (part.isEmpty())
        QVERIFY2(text.isEmpty(), qPrintable(text));
    else
        QVERIFY2(text.contains(part), qPrintable(text));
}

QTEST_APPLESS_MAIN(ServerErrorTextTest)
#include "tst_servererrortext.moc"
