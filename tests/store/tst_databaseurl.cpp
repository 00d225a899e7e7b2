/*
 * Checks how a database text becomes a DatabaseUrl and what that hands to the PostgreSQL driver.
 * parseDatabaseUrl() turns the text into either a filled url or an error, and accepted() and
 * refused() cover the two outcomes from tables of rows. The next tests follow accepted URLs on
 * into connectOptions(), where timeouts and the root certificate must arrive as separate,
 * correctly quoted options. The last one covers the step before parsing, the choice between
 * command line, environment and setting. Error messages are shown to users, so refused() also
 * checks that they don't repeat a password.
 */
#include "databaseurl.h"

#include <QtTest>

using Backend = DatabaseUrl::Backend;

class DatabaseUrlTest : public QObject
{
    Q_OBJECT
private slots:
    void accepted_data();
    void accepted();
    void refused_data();
    void refused();
    void connectOptionsBoundWaits();
    void rootCertificateReachesOptions_data();
    void rootCertificateReachesOptions();
    void choicePrecedence_data();
    void choicePrecedence();
};

void DatabaseUrlTest::accepted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("sslMode");
    QTest::addColumn<int>("timeout");

    const auto s = Backend::Sqlite;
    const auto p = Backend::Server;
    // Fields that a text does not give have fixed values: port 0, timeout 5, the rest empty. An
    // empty text is no error but means the file db.mdb.
    QTest::newRow("nothing: db.mdb") << "" << s << "db.mdb" << "" << 0 << "" << "" << "" << 5;
    QTest::newRow("blanks: db.mdb") << "  " << s << "db.mdb" << "" << 0 << "" << "" << "" << 5;
    QTest::newRow("plain path") << "/srv/泵/db.mdb" << s << "/srv/泵/db.mdb" << "" << 0 << "" << "" << "" << 5;
    QTest::newRow("file named like a password") << "password.mdb" << s << "password.mdb" << "" << 0 << "" << "" << "" << 5;
    // Telling a file name from a libpq string takes more than an equals sign: "a" is no libpq
    // keyword, so this stays a file. In the next row "host" is one, but the word "report" before
    // it belongs to no pair, so that is a file too.
    QTest::newRow("file with = but no keyword") << "a=b.mdb" << s << "a=b.mdb" << "" << 0 << "" << "" << "" << 5;
    QTest::newRow("file with keyword, not only pairs") << "report host=x.mdb" << s << "report host=x.mdb" << "" << 0 << ""
                                                       << "" << "" << 5;
    QTest::newRow("sqlite: relative") << "sqlite:data/db.mdb" << s << "data/db.mdb" << "" << 0 << "" << "" << "" << 5;
    QTest::newRow("sqlite: absolute") << "sqlite:/tmp/a b.mdb" << s << "/tmp/a b.mdb" << "" << 0 << "" << "" << "" << 5;
    // Every server field differs from its default here: port 5433 instead of 0, mode require
    // instead of empty, timeout 3 instead of 5. A parameter that was dropped would show.
    QTest::newRow("full server URL")
        << "postgresql://nurse@pumps.clinic:5433/pumps?sslmode=require&connect_timeout=3" << p << "" << "pumps.clinic"
        << 5433 << "nurse" << "pumps" << "require" << 3;
    QTest::newRow("postgres scheme, no port") << "postgres://nurse@10.0.0.5/pumps" << p << "" << "10.0.0.5" << 0
                                              << "nurse" << "pumps" << "" << 5;
    QTest::newRow("all from libpq's environment") << "postgresql://" << p << "" << "" << 0 << "" << "" << "" << 5;
    QTest::newRow("database only") << "postgresql:///pumps" << p << "" << "" << 0 << "" << "pumps" << "" << 5;
    // The brackets only keep the address's colons apart from the port's; the host is stored
    // without them.
    QTest::newRow("IPv6 host") << "postgresql://u@[::1]:5432/d" << p << "" << "::1" << 5432 << "u" << "d" << "" << 5;
    // Decoded exactly once: "%25" gives "%", so "a%25b" becomes "a%b" and the "%b" in it is left
    // as it is.
    QTest::newRow("percent signs decoded") << "postgresql://n%25@h/a%25b" << p << "" << "h" << 0 << "n%" << "a%b" << "" << 5;
    QTest::newRow("upper-case scheme") << "PostgreSQL://u@h/d" << p << "" << "h" << 0 << "u" << "d" << "" << 5;
}

void DatabaseUrlTest::accepted()
{
    QFETCH(QString, text);
    QFETCH(Backend, backend);
    QFETCH(QString, path);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    QFETCH(QString, sslMode);
    QFETCH(int, timeout);
    const DatabaseUrlParse parsed = parseDatabaseUrl(text);
    // Comes first so that a refused text reports the parser's reason, not a row of fields that do
    // not match.
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(parsed.url.backend, backend);
    QCOMPARE(parsed.url.path, path);
    QCOMPARE(parsed.url.host, host);
    QCOMPARE(parsed.url.port, port);
    QCOMPARE(parsed.url.user, user);
    QCOMPARE(parsed.url.database, database);
    QCOMPARE(parsed.url.sslMode, sslMode);
    QCOMPARE(parsed.url.connectTimeoutSeconds, timeout);
}

void DatabaseUrlTest::refused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("secret"); // must not be repeated in the message

    const QString passwordPlace = "~/.pgpass";
    QTest::newRow("password in user info") << "postgresql://nurse:s3cret@h/d" << passwordPlace << "s3cret";
    // The colon alone counts as giving a password, even with nothing after it.
    QTest::newRow("empty password") << "postgresql://nurse:@h/d" << passwordPlace << "";
    QTest::newRow("password parameter") << "postgresql://nurse@h/d?password=s3cret" << passwordPlace << "s3cret";
    // "%73" is the letter s, so the secret looked for is the decoded one.
    QTest::newRow("encoded password") << "postgres://n:%73ecret@h/d" << passwordPlace << "secret";
    // A URL that is not valid still must not repeat its password.
    QTest::newRow("password, port out of range") << "postgresql://nurse:s3cret@h:99999/d" << "格式" << "s3cret";
    QTest::newRow("password item, two hosts") << "postgresql://a,b/d?password=s3cret" << "格式" << "s3cret";
    QTest::newRow("unknown parameter") << "postgresql://h/d?options=-cfoo" << "options" << "";
    QTest::newRow("bad sslmode") << "postgresql://h/d?sslmode=maybe" << "sslmode" << "";
    // libpq takes a timeout of 0 as waiting without limit, so it is refused like a text that is no
    // number or a wait of an hour.
    QTest::newRow("timeout zero") << "postgresql://h/d?connect_timeout=0" << "connect_timeout" << "";
    QTest::newRow("timeout not a number") << "postgresql://h/d?connect_timeout=5s" << "connect_timeout" << "";
    QTest::newRow("timeout too long") << "postgresql://h/d?connect_timeout=3600" << "connect_timeout" << "";
    QTest::newRow("several hosts") << "postgresql://a,b/d" << "格式" << "";
    // "%2F" decodes to a slash, so this is the same path as "d/x" and is refused like the schema
    // row below.
    QTest::newRow("encoded slash in path") << "postgresql://h/d%2Fx" << "格式" << "";
    QTest::newRow("control character in database") << "postgresql://h/d%01" << "格式" << "";
    // The byte FF occurs nowhere in valid UTF-8, so there is no user name to decode it to.
    QTest::newRow("bytes that are no UTF-8 in user") << "postgresql://%FF@h/d" << "格式" << "";
    QTest::newRow("schema in path") << "postgresql://h/d/x" << "格式" << "";
    QTest::newRow("space in database") << "postgresql://h/a%20b" << "格式" << "";
    QTest::newRow("quote in user") << "postgresql://a%27b@h/d" << "格式" << "";
    // A written port 0 is an error, whereas 0 in an accepted url means that no port was given.
    QTest::newRow("port zero") << "postgresql://h:0/d" << "端口" << "";
    QTest::newRow("sqlite: without path") << "sqlite:" << "路径" << "";
    const QString urlForm = "postgresql://用户@主机:端口/数据库";
    QTest::newRow("libpq string with password") << "host=srv user=pump_rw password=s3cret dbname=pumps" << passwordPlace
                                                << "s3cret";
    // libpq allows blanks around the equals sign and a backslash before a quote, so this password
    // reads a b'c. A search for "password=" without blanks would miss it, and cutting at the first
    // blank would leave part of it behind.
    QTest::newRow("libpq string, quoted password") << "host = srv password = 'a b\\'c'" << urlForm << "a b";
    QTest::newRow("libpq string without password") << "host=srv dbname=pumps" << urlForm << "";
    // The prefix does not turn a connection string into a file name: what follows it is examined
    // as well.
    QTest::newRow("libpq string as sqlite: path") << "sqlite:dbname=pumps password=s3cret" << passwordPlace << "s3cret";
    // "%3A" is a colon, so the user decodes to "pump_rw:s3cret", a password that the undecoded URL
    // does not show as one.
    QTest::newRow("encoded colon in user") << "postgresql://pump_rw%3As3cret@h/d" << passwordPlace << "s3cret";
    QTest::newRow("fragment") << "postgresql://h/d#s3cret" << "#" << "s3cret";
    // A certificate that libpq would use quietly or not at all would only look like a check.
    QTest::newRow("root certificate, default mode") << "postgresql://h/d?sslrootcert=/etc/ca.crt" << "verify-full" << "";
    QTest::newRow("root certificate, mode require") << "postgresql://h/d?sslmode=require&sslrootcert=/etc/ca.crt"
                                                    << "verify-full" << "";
    QTest::newRow("root certificate, relative path") << "postgresql://h/d?sslmode=verify-full&sslrootcert=ca.crt"
                                                     << "完整路径" << "";
    QTest::newRow("root certificate, empty path") << "postgresql://h/d?sslmode=verify-full&sslrootcert=" << "完整路径" << "";
    // QPSQL turns every ";" of the options into a blank: the rest would become options of their own.
    QTest::newRow("root certificate, semicolon") << "postgresql://h/d?sslmode=verify-full&sslrootcert=/a%3Bpassword=s3cret"
                                                 << "完整路径" << "";
    // "%0A" is a line feed, refused as the semicolon is.
    QTest::newRow("root certificate, line break") << "postgresql://h/d?sslmode=verify-full&sslrootcert=/a%0Ab.crt"
                                                  << "完整路径" << "";
}

void DatabaseUrlTest::refused()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QFETCH(QString, secret);
    const DatabaseUrlParse parsed = parseDatabaseUrl(text);
    QVERIFY(!parsed.ok);
    QVERIFY2(parsed.error.contains(reason), qPrintable(parsed.error));
    // Every string contains the empty one, so without this condition each row that has no secret
    // would fail.
    if (!secret.isEmpty())
        QVERIFY2(!parsed.error.contains(secret), qPrintable(parsed.error));
}

void DatabaseUrlTest::connectOptionsBoundWaits()
{
    // Gives no connect_timeout, so the options have to carry the default of 5 seconds.
    const DatabaseUrlParse parsed = parseDatabaseUrl("postgresql://u@h:5433/d?sslmode=verify-full");
    QVERIFY(parsed.ok);
    const QStringList options = parsed.url.connectOptions().split(';');
    // Whole entries are compared, so "connect_timeout=50" would not pass for "connect_timeout=5".
    // tcp_user_timeout is in milliseconds, hence 5000 for the same 5 seconds; it bounds the wait
    // for a server that stops answering after the connection is made.
    for (const char *expected : {"connect_timeout=5", "keepalives=1", "tcp_user_timeout=5000", "sslmode=verify-full"})
        QVERIFY2(options.contains(expected), qPrintable(expected));
    // The user "u" is in the URL but not in the description.
    QCOMPARE(parsed.url.serverDescription(), "主机 h，端口 5433，数据库 d");
}

void DatabaseUrlTest::rootCertificateReachesOptions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("option"); // as libpq reads it from QPSQL's connection string
    QTest::newRow("plain path") << "postgresql://h/d?sslmode=verify-full&sslrootcert=/etc/pumpdownload/clinic-ca.crt"
                                << "/etc/pumpdownload/clinic-ca.crt" << "sslrootcert='/etc/pumpdownload/clinic-ca.crt'";
    // The certificate stands before the mode that permits it, so whether the two fit can only be
    // judged once both are read. It also shows that verify-ca is enough.
    QTest::newRow("before the mode, verify-ca") << "postgresql://h/d?sslrootcert=/ca.crt&sslmode=verify-ca" << "/ca.crt"
                                                << "sslrootcert='/ca.crt'";
    QTest::newRow("blank and Chinese") << "postgresql://h/d?sslmode=verify-full&sslrootcert=/srv/诊所%20证书/ca.crt"
                                       << "/srv/诊所 证书/ca.crt" << "sslrootcert='/srv/诊所 证书/ca.crt'";
    // "%27" is a quote and "%5C" a backslash, so the path is /a'b\c.crt. Inside libpq's quotes
    // each of the two needs a backslash before it, or the quote would end the value early.
    QTest::newRow("quote and backslash") << "postgresql://h/d?sslmode=verify-full&sslrootcert=/a%27b%5Cc.crt"
                                         << "/a'b\\c.crt" << "sslrootcert='/a\\'b\\\\c.crt'";
    // Inside the quotes it is part of the path, not an option of its own.
    QTest::newRow("option-like path") << "postgresql://h/d?sslmode=verify-full&sslrootcert=/x%20password=s3cret"
                                      << "/x password=s3cret" << "sslrootcert='/x password=s3cret'";
}

void DatabaseUrlTest::rootCertificateReachesOptions()
{
    QFETCH(QString, text);
    QFETCH(QString, path);
    QFETCH(QString, option);
    const DatabaseUrlParse parsed = parseDatabaseUrl(text);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QCOMPARE(parsed.url.sslRootCert, path);
    // Cutting at semicolons cannot split a path, as parseDatabaseUrl() refuses a certificate path
    // that holds one.
    const QStringList options = parsed.url.connectOptions().split(';');
    QVERIFY2(options.contains(option), qPrintable(parsed.url.connectOptions()));
    // filter() finds the name anywhere in an entry, so this also catches a second certificate
    // option with another value.
    QCOMPARE(options.filter("sslrootcert").size(), 1);
}

void DatabaseUrlTest::choicePrecedence_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("command line first") << "a.mdb" << "b.mdb" << "c.mdb" << "a.mdb";
    QTest::newRow("then environment") << "" << "b.mdb" << "c.mdb" << "b.mdb";
    // The environment holds a single blank here: a blank text counts as not given and does not
    // hide the setting.
    QTest::newRow("then setting") << "" << " " << "c.mdb" << "c.mdb";
    // An empty choice is passed on as it is; parseDatabaseUrl() is what makes db.mdb of it.
    QTest::newRow("none: default") << "" << "" << "" << "";
}

void DatabaseUrlTest::choicePrecedence()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, chosen);
    QCOMPARE(chosenDatabaseText(commandLine, environment, setting), chosen);
}

QTEST_APPLESS_MAIN(DatabaseUrlTest)
#include "tst_databaseurl.moc"
