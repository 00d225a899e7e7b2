#include "databaseinuse.h"

#include <QDir>
#include <QtTest>

// The status bar's name of the database in use.
class DatabaseInUseTest : public QObject
{
    Q_OBJECT
private slots:
    void named_data();
    void named();
};

// A file as the status bar names it: absolute, in the system's own separators (on Windows
// "/srv/clinic/db.mdb" is a file on the current drive).
static QString shownFile(const QString &path)
{
    return QStringLiteral("数据库：") + QDir::toNativeSeparators(QDir::current().absoluteFilePath(path));
}

void DatabaseInUseTest::named_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("environment"); // NAME=value
    QTest::addColumn<QString>("shown");
    const QStringList none;
    QTest::newRow("a file") << "sqlite:/srv/clinic/db.mdb" << none << shownFile("/srv/clinic/db.mdb");
    QTest::newRow("a plain path") << "/srv/clinic/db.mdb" << none << shownFile("/srv/clinic/db.mdb");
    QTest::newRow("the default file, from here") << "" << none << shownFile("db.mdb");
    QTest::newRow("a relative file") << "sqlite:data/db.mdb" << none << shownFile("data/db.mdb");
    QTest::newRow("the clinic server") << "postgresql://pump_rw@server/pumps" << none << "数据库：pump_rw@server/pumps";
    QTest::newRow("with a port") << "postgres://pump_rw@server:5433/pumps?sslmode=require" << none
                                 << "数据库：pump_rw@server:5433/pumps";
    QTest::newRow("parts from libpq's variables")
        << "postgresql://" << QStringList{"PGUSER=nurse", "PGHOST=db.clinic", "PGPORT=5434", "PGDATABASE=pumps"}
        << "数据库：nurse@db.clinic:5434/pumps";
    QTest::newRow("the address before the variables")
        << "postgresql://pump_rw@server/pumps" << QStringList{"PGUSER=nurse", "PGHOST=elsewhere", "PGDATABASE=other"}
        << "数据库：pump_rw@server/pumps";
    QTest::newRow("database named as the user") << "postgresql://nurse@server" << none << "数据库：nurse@server/nurse";
    QTest::newRow("a socket folder is this machine")
        << "postgresql:///pumps" << QStringList{"PGHOST=/var/run/postgresql"} << "数据库：本机/pumps";
    QTest::newRow("nothing given") << "postgresql://" << none << "数据库：本机";
    QTest::newRow("no password anywhere")
        << "postgresql://pump_rw@server/pumps" << QStringList{"PGPASSWORD=s3cret"} << "数据库：pump_rw@server/pumps";
}

void DatabaseInUseTest::named()
{
    QFETCH(QString, url);
    QFETCH(QStringList, environment);
    QFETCH(QString, shown);
    const DatabaseUrlParse parsed = parseDatabaseUrl(url);
    QVERIFY2(parsed.ok, qPrintable(parsed.error));
    QProcessEnvironment variables;
    for (const QString &setting : environment)
        variables.insert(setting.section('=', 0, 0), setting.section('=', 1));
    QCOMPARE(databaseInUseText(parsed.url, variables), shown);
}

QTEST_GUILESS_MAIN(DatabaseInUseTest)
#include "tst_databaseinuse.moc"
