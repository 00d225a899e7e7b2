// The upload to a Nightscout site, against a small site of the test's own on 127.0.0.1 that
// checks the secret, reads the bodies and keeps treatments and profiles the way the site does.
#include "exchangepumps.h"
#include "exchangerecords.h"
#include "nightscoutupload.h"
#include "localsite.h"
#include "teststore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>


class NightscoutUploadTest : public QObject
{
    Q_OBJECT

    TestStore m_store;
    NightscoutExport::Files m_files;

private slots:
    void initTestCase();
    void secretSentAsItsSha1();
    void uploadAgainAddsNothing();
    void refusedSecretSaysSo();
    void silentSiteEndsInTime();
    void notAWebAddressRefused_data();
    void notAWebAddressRefused();
};

void NightscoutUploadTest::initTestCase()
{
    const PumpRecords data = ExchangePumps::readHistory();
    m_files = NightscoutExport::files(data, exchangeRecords(data, {RangeChoice::All, {}, {}}, QTimeZone::systemTimeZoneId()));
    QVERIFY(m_files.treatments.size() > 10);
}

void NightscoutUploadTest::secretSentAsItsSha1()
{
    // The site compares the lowercase hex SHA-1 of the secret's UTF-8 bytes.
    QCOMPARE(NightscoutUpload::secretHeader(QStringLiteral("abc")), QByteArray("a9993e364706816aba3e25717850c26c9cd0d89d"));
}

void NightscoutUploadTest::uploadAgainAddsNothing()
{
    LocalSite site;
    site.secretHeader = NightscoutUpload::secretHeader(QStringLiteral("密钥secret123"));
    QString error;
    QVERIFY2(NightscoutUpload::send(site.url(), QStringLiteral("密钥secret123"), m_files, &error), qPrintable(error));
    QCOMPARE(site.problems, QStringList());
    // Every treatment is kept, the two identical boluses of one minute too.
    const qsizetype stored = site.treatments.size();
    QCOMPARE(stored, m_files.treatments.size());
    QCOMPARE(site.profiles.size(), 1);
    QVERIFY2(NightscoutUpload::send(site.url(), QStringLiteral("密钥secret123"), m_files, &error), qPrintable(error));
    QCOMPARE(site.requests, 4);
    QCOMPARE(site.treatments.size(), stored);
    QCOMPARE(site.profiles.size(), 1);
    QCOMPARE(site.profiles.first().value(QStringLiteral("store")).toObject(), m_files.profile.first().toObject().value(QStringLiteral("store")).toObject());
}

void NightscoutUploadTest::refusedSecretSaysSo()
{
    LocalSite site;
    site.secretHeader = NightscoutUpload::secretHeader(QStringLiteral("right-secret"));
    QString error;
    QVERIFY(!NightscoutUpload::send(site.url(), QStringLiteral("wrong-secret"), m_files, &error));
    QVERIFY2(error.contains(QStringLiteral("401")), qPrintable(error));
    // Stopped at the first refusal: the profile was not sent.
    QCOMPARE(site.requests, 1);
    QVERIFY(site.treatments.isEmpty());
}

void NightscoutUploadTest::silentSiteEndsInTime()
{
    LocalSite site;
    site.silent = true;
    QString error;
    QVERIFY(!NightscoutUpload::send(site.url(), QStringLiteral("x"), m_files, &error, 500));
    QVERIFY2(error.contains(QStringLiteral("无法连接站点")), qPrintable(error));
}

void NightscoutUploadTest::notAWebAddressRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("no scheme") << QStringLiteral("example");
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("no host") << QStringLiteral("http://");
}

void NightscoutUploadTest::notAWebAddressRefused()
{
    QFETCH(QString, address);
    QString error;
    QVERIFY(!NightscoutUpload::send(QUrl(address), QStringLiteral("x"), m_files, &error));
    QVERIFY2(error.contains(QStringLiteral("不是 http")), qPrintable(error));
}

QTEST_GUILESS_MAIN(NightscoutUploadTest)
#include "tst_nightscoutupload.moc"
