/*
 * Tries real connections to a PostgreSQL cluster and checks what tryConnection reports: the
 * encryption text on success, the start of the problem text on refusal. initTestCase builds the
 * one cluster that the tests share, and each test makes a URL from its row, parses it and
 * connects. Qt Test runs the slots in the order declared, and serverWithoutTlsRefused leaves TLS
 * off, so a test that needs TLS has to stand before it.
 */
#include "databaseconnection.h"
#include "teststore.h"
#include "tlscluster.h"

#include <QtTest>
#include <memory>

// A workstation that checks the server's certificate against the clinic's authority: it gets an
// encrypted session from the right server, and every other case is refused, saying why in Chinese.
class ServerTlsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void verifiedSessionIsEncrypted_data();
    void verifiedSessionIsEncrypted();
    void refusedNamingTheCause_data();
    void refusedNamingTheCause();
    void serverWithoutTlsRefused_data();
    void serverWithoutTlsRefused();
    void cleanupTestCase();

private:
    // Null until initTestCase gets past its skips; a skip or failure there keeps the tests from
    // running, so they use it unchecked.
    std::unique_ptr<TlsCluster> m_cluster;
};

void ServerTlsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    if (!TestStore::onServer())
        QSKIP("TLS is a server's");
    m_cluster = std::make_unique<TlsCluster>();
    QVERIFY2(m_cluster->problem().isEmpty(), qPrintable(m_cluster->problem()));
}

void ServerTlsTest::verifiedSessionIsEncrypted_data()
{
    QTest::addColumn<QString>("sslMode");
    QTest::addColumn<bool>("rootCert");
    QTest::addColumn<QString>("encryption");
    QTest::newRow("verify-full") << "verify-full" << true << "已加密（TLS 1.3）";
    QTest::newRow("verify-ca") << "verify-ca" << true << "已加密（TLS 1.3）";
    QTest::newRow("disable: the same server in the clear") << "disable" << false << "未加密";
}

void ServerTlsTest::verifiedSessionIsEncrypted()
{
    QFETCH(QString, sslMode);
    QFETCH(bool, rootCert);
    QFETCH(QString, encryption);
    const QString url = TlsCluster::url("localhost", sslMode, rootCert ? m_cluster->authority() : QString());
    const DatabaseUrlParse parsed = parseDatabaseUrl(url);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    const ConnectionTry tried = tryConnection(parsed.url);
    QVERIFY2(tried.problem.isEmpty(), qPrintable(tried.problem));
    QCOMPARE(tried.encryption, encryption);
}

void ServerTlsTest::refusedNamingTheCause_data()
{
    // Each row breaks one thing: the host with the right authority, the authority with the right
    // host, or the presence of the file.
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("rootCert"); // "ca", "other" or "none"
    QTest::addColumn<QString>("cause");
    // The certificate names "localhost" only; the same server by its address is another name.
    QTest::newRow("wrong host name") << "127.0.0.1" << "ca" << "服务器的证书与地址中的主机名不符";
    QTest::newRow("unknown authority") << "localhost" << "other" << "无法核实服务器的证书：它不是由诊所的根证书签发的";
    QTest::newRow("no root certificate") << "localhost" << "none" << "找不到诊所的根证书";
}

void ServerTlsTest::refusedNamingTheCause()
{
    QFETCH(QString, host);
    QFETCH(QString, rootCert);
    QFETCH(QString, cause);
    const QString file = rootCert == "ca"      ? m_cluster->authority()
                         : rootCert == "other" ? m_cluster->otherAuthority()
                                               : m_cluster->missingFile();
    const ConnectionTry tried = tryConnection(parseDatabaseUrl(TlsCluster::url(host, "verify-full", file)).url);
    // Chinese first, naming the cause; libpq's words after.
    QVERIFY2(tried.problem.startsWith(cause), qPrintable(tried.problem));
    // A refused try reports no encryption state at all, not even 未加密.
    QVERIFY(tried.encryption.isEmpty());
}

void ServerTlsTest::serverWithoutTlsRefused_data()
{
    QTest::addColumn<QString>("sslMode");
    QTest::newRow("verify-full") << "verify-full";
    QTest::newRow("require") << "require";
}

// Last: TLS goes off here.
void ServerTlsTest::serverWithoutTlsRefused()
{
    QFETCH(QString, sslMode);
    // Runs once per row, so the second call finds TLS already off and must still return true.
    QVERIFY(m_cluster->setTls(false));
    // Given a root certificate, libpq makes require check the server as verify-ca does; without
    // one the row tests require by itself.
    const QString rootCert = sslMode == "require" ? QString() : m_cluster->authority();
    const ConnectionTry tried = tryConnection(parseDatabaseUrl(TlsCluster::url("localhost", sslMode, rootCert)).url);
    QVERIFY2(tried.problem.startsWith("数据库服务器不支持加密连接（TLS）"), qPrintable(tried.problem));
}

void ServerTlsTest::cleanupTestCase()
{
    // Also runs after a skip in initTestCase, when the pointer is null and reset does nothing.
    m_cluster.reset();
}

QTEST_GUILESS_MAIN(ServerTlsTest)
#include "tst_servertls.moc"
