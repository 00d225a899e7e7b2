#include "privatesettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// The saved database setting must be the account's own: on Linux a file for its owner alone, in
// the Windows registry a value that reads back as written; a setting that could not be stored is
// never reported as kept.
class PrivateSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void stored_data();
    void stored();
    void unwritableNeverKept();
    void registryBranches();

private:
    QTemporaryDir m_home;
};

void PrivateSettingsTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Linux: the settings file lands in the temporary folder. Windows: a key of this run alone.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("PumpDownloadTest-%1")
                                              .arg(QUuid::createUuid().toString(QUuid::Id128)));
    QCoreApplication::setApplicationName(QStringLiteral("privatesettings"));
}

void PrivateSettingsTest::cleanupTestCase()
{
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings settings(scope, QCoreApplication::organizationName(), QCoreApplication::applicationName());
        settings.clear();
        settings.sync();
    }
}

void PrivateSettingsTest::stored_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::newRow("a server address") << QVariant(QStringLiteral("postgresql://医生@clinic:5432/pumps"));
    QTest::newRow("a file") << QVariant(QStringLiteral("sqlite:C:/数据/db.mdb"));
    QTest::newRow("the setting removed") << QVariant();
}

void PrivateSettingsTest::stored()
{
    QFETCH(QVariant, value);
    const QString key = QStringLiteral("database/url");
    QSettings settings;
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
    QVERIFY(keptPrivate(settings, key, value));
    QCOMPARE(QSettings().value(key), value);
    if (settings.format() == QSettings::NativeFormat && !QFile::exists(settings.fileName()))
        return; // the Windows registry: nothing more to see
    QCOMPARE(QFile::permissions(settings.fileName()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void PrivateSettingsTest::unwritableNeverKept()
{
    // A settings file below a plain file cannot be written anywhere.
    QFile blocker(m_home.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings settings(m_home.filePath(QStringLiteral("blocker/settings.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("database/url"), QStringLiteral("sqlite:db.mdb"));
    QVERIFY(!keptPrivate(settings, QStringLiteral("database/url"), QStringLiteral("sqlite:db.mdb")));
}

// The registry's setting for every user of the workstation stands behind the account's own:
// removing the account's own is kept although the workstation's now reads through, and the
// workstation's branch, which every user reads, is never the account's alone.
void PrivateSettingsTest::registryBranches()
{
#ifndef Q_OS_WIN
    QSKIP("the Windows registry's branches");
#else
    const QString key = QStringLiteral("database/url");
    const QVariant clinic(QStringLiteral("postgresql://医生@clinic:5432/pumps"));
    const QVariant own(QStringLiteral("sqlite:C:/数据/db.mdb"));
    QSettings workstation(QSettings::SystemScope, QCoreApplication::organizationName(),
                          QCoreApplication::applicationName());
    workstation.setValue(key, clinic);
    QVERIFY(!keptPrivate(workstation, key, clinic));
    QCOMPARE(QSettings().value(key), clinic);

    QSettings settings;
    settings.setValue(key, own);
    QVERIFY(keptPrivate(settings, key, own));
    settings.remove(key);
    QVERIFY(keptPrivate(settings, key, QVariant()));
    QCOMPARE(QSettings().value(key), clinic);
#endif
}

QTEST_GUILESS_MAIN(PrivateSettingsTest)
#include "tst_privatesettings.moc"
