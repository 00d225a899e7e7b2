#include "databasechoice.h"
#include "pumpdatabase.h"
#include "pumpstore.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Which database a start without --database uses, with the user's folders in a temporary home.
class DatabaseChoiceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void chosenDatabase_data();
    void chosenDatabase();
    void accessFileInWorkingFolderNotUsed();
    void chosenAccessFileSetAsideForTheWindow();
    void firstStartCreatesTheDataFolder();

private:
    QString dataFolder() const { return m_home.filePath("data/PumpDownload/pumpdownload"); }
    void saveSetting(QSettings::Scope scope, const QString &url) const;

    QTemporaryDir m_home;
    QString m_working;
};

void DatabaseChoiceTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    QCoreApplication::setOrganizationName("PumpDownload");
    QCoreApplication::setApplicationName("pumpdownload");
    // The per-user file and the system-wide fallback (/etc/xdg in an installation).
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_home.filePath("config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_home.filePath("etc-xdg"));
}

void DatabaseChoiceTest::init()
{
    qunsetenv("PUMP_DATABASE");
    for (const char *folder : {"config", "etc-xdg", "data", "work"})
        QVERIFY(QDir(m_home.filePath(folder)).removeRecursively());
    m_working = m_home.filePath("work");
    QVERIFY(QDir().mkpath(m_working));
    QVERIFY(QDir::setCurrent(m_working));
}

void DatabaseChoiceTest::saveSetting(QSettings::Scope scope, const QString &url) const
{
    QSettings settings(scope, QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.setValue(databaseSettingKey, url);
    settings.sync();
}

void DatabaseChoiceTest::chosenDatabase_data()
{
    QTest::addColumn<bool>("fileInWorkingFolder"); // a db.mdb from an earlier installation
    QTest::addColumn<QString>("environment");       // PUMP_DATABASE
    QTest::addColumn<QString>("userSetting");
    QTest::addColumn<QString>("systemSetting");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("expected"); // the configured file; "DATA" stands for the data folder

    QTest::newRow("nothing: the data folder") << false << "" << "" << "" << "" << "DATA/db.mdb";
    QTest::newRow("db.mdb in the working folder kept") << true << "" << "" << "" << "" << "db.mdb";
    QTest::newRow("environment before the working folder") << true << "/srv/env.mdb" << "" << "" << "" << "/srv/env.mdb";
    QTest::newRow("user setting before the data folder") << false << "" << "sqlite:/srv/user.mdb" << "" << ""
                                                        << "/srv/user.mdb";
    QTest::newRow("system-wide setting as fallback") << false << "" << "" << "/srv/shared.mdb" << "" << "/srv/shared.mdb";
    QTest::newRow("system-wide setting before the working folder") << true << "" << "" << "/srv/shared.mdb" << ""
                                                                  << "/srv/shared.mdb";
    QTest::newRow("user setting before the system-wide one") << false << "" << "/srv/user.mdb" << "/srv/shared.mdb" << ""
                                                            << "/srv/user.mdb";
    QTest::newRow("environment before the settings") << false << "/srv/env.mdb" << "/srv/user.mdb" << "/srv/shared.mdb"
                                                     << "" << "/srv/env.mdb";
    QTest::newRow("command line before everything") << true << "/srv/env.mdb" << "/srv/user.mdb" << "/srv/shared.mdb"
                                                    << "/srv/option.mdb" << "/srv/option.mdb";
}

void DatabaseChoiceTest::chosenDatabase()
{
    QFETCH(bool, fileInWorkingFolder);
    QFETCH(QString, environment);
    QFETCH(QString, userSetting);
    QFETCH(QString, systemSetting);
    QFETCH(QString, commandLine);
    QFETCH(QString, expected);
    if (fileInWorkingFolder) {
        QFile file(PumpDatabase::fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (!environment.isEmpty())
        qputenv("PUMP_DATABASE", environment.toUtf8());
    if (!userSetting.isEmpty())
        saveSetting(QSettings::UserScope, userSetting);
    if (!systemSetting.isEmpty())
        saveSetting(QSettings::SystemScope, systemSetting);

    const ChosenDatabase chosen = chooseDatabase(commandLine);
    QCOMPARE(chosen.problem, QString());
    QCOMPARE(chosen.store->url().path, QString(expected).replace("DATA", dataFolder()));
    QCOMPARE(defaultDatabaseFileHere(), fileInWorkingFolder ? QStringLiteral("db.mdb") : dataFolder() + "/db.mdb");
}

void DatabaseChoiceTest::accessFileInWorkingFolderNotUsed()
{
    // The older program's db.mdb stays as it was; it is offered for import instead.
    QFile file(PumpDatabase::fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    file.close();
    const ChosenDatabase chosen = chooseDatabase({});
    QCOMPARE(chosen.problem, QString());
    QCOMPARE(chosen.store->url().path, dataFolder() + "/db.mdb");
}

void DatabaseChoiceTest::chosenAccessFileSetAsideForTheWindow()
{
    const QString access = QDir(m_working).filePath(QStringLiteral("old.mdb"));
    QFile file(access);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
    file.close();
    const ChosenDatabase chosen = chooseDatabase(access);
    QCOMPARE(chosen.problem, QString());
    QCOMPARE(chosen.store->url().path, access);
    QCOMPARE(setAsideAccessDatabase(chosen.store, dataFolder())->url().path, dataFolder() + "/db.mdb");
    QCOMPARE(accessDatabaseSetAside(), access);
}

void DatabaseChoiceTest::firstStartCreatesTheDataFolder()
{
    const ChosenDatabase chosen = chooseDatabase({});
    QCOMPARE(chosen.problem, QString());
    PumpDatabase db(chosen.store);
    db.open();
    QVERIFY2(db.unusableReason().isEmpty(), qPrintable(db.unusableReason()));
    QVERIFY(QFile::exists(dataFolder() + "/db.mdb"));
    // The account's own: nobody else may read its patients, on this start and the next.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFile::permissions(dataFolder()) & others, QFileDevice::Permissions());
    QCOMPARE(chooseDatabase({}).problem, QString());
    QCOMPARE(QFile::permissions(dataFolder() + "/db.mdb") & (others | ownerOnly), ownerOnly);
    QCOMPARE(QDir(m_working).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(QDir(m_home.path()).entryList({"db.mdb"}), QStringList());
}

QTEST_GUILESS_MAIN(DatabaseChoiceTest)
#include "tst_databasechoice.moc"
