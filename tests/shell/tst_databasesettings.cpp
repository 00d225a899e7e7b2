/*
 * Drives the database settings dialog through its widgets: puts a text into the field, presses
 * save or test, then compares the status label, the stored setting and the dialog's result. Saving
 * goes through only after a successful connection, while the test button connects and leaves the
 * setting alone. Both tests start from a fresh TestStore and write earlier.mdb into the setting,
 * so that untouched, replaced and removed can be told apart. Test and dialog share that setting
 * through QSettings, which initTestCase() therefore redirects first.
 */
#include "databasechoice.h"
#include "databasesettingsdialog.h"
#include "messageboxanswer.h"
#include "teststore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class DatabaseSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void savedOnlyWhenConnected_data();
    void savedOnlyWhenConnected();
    void testButtonSavesNothing();

private:
    QTemporaryDir m_settingsDir;
};

void DatabaseSettingsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    // The user's own settings stay untouched. Without an organisation QSettings reports every
    // write as failed, as it would in the program without the names main() gives it.
    QCoreApplication::setOrganizationName("pump-tests");
    // Counts only for QSettings objects made afterwards, so it has to come before a test makes its
    // first.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void DatabaseSettingsTest::savedOnlyWhenConnected_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");  // the setting afterwards; empty: removed
    QTest::addColumn<QString>("status"); // part of the text under the field
    QTest::newRow("a file") << "sqlite:clinic.mdb" << "sqlite:clinic.mdb" << "连接成功";
    QTest::newRow("empty: back to db.mdb") << "" << "" << "连接成功";
    QTest::newRow("password refused") << "postgresql://nurse:s3cret@h/d" << "earlier.mdb" << "~/.pgpass";
    QTest::newRow("libpq string is no file name") << "host=h user=nurse password=s3cret dbname=d" << "earlier.mdb"
                                                  << "postgresql://用户@主机:端口/数据库";
    // Nothing is expected to listen on port 1; connect_timeout=2 bounds the wait should the
    // attempt hang instead of being refused.
    QTest::newRow("server not listening") << "postgresql://nurse@127.0.0.1:1/d?connect_timeout=2" << "earlier.mdb"
                                          << "连接失败";
    if (TestStore::onServer())
        QTest::newRow("the test server") << qEnvironmentVariable("PUMP_TEST_DATABASE")
                                         << qEnvironmentVariable("PUMP_TEST_DATABASE") << "连接成功";
}

void DatabaseSettingsTest::savedOnlyWhenConnected()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(QString, status);
    TestStore store; // starts without settings
    QSettings().setValue(databaseSettingKey, "earlier.mdb");
    // earlier.mdb in the saved column doubles as the mark of a refused row. "sqlite:clinic.mdb"
    // differs from it, so that row expects the message box and Accepted.
    const bool accepted = saved != "earlier.mdb";
    DatabaseSettingsDialog dialog;
    dialog.show();
    dialog.findChild<QLineEdit *>("databaseUrl")->setText(typed);
    {
        // Set up before the click, so that a box brought up by it finds its answer. The answer No
        // is why restartRequested() must be false below.
        MessageBoxAnswer later(QMessageBox::No, accepted ? 20000 : 500);
        dialog.findChild<QPushButton *>("saveDatabase")->click();
        QVERIFY2(later.seen() == accepted, qPrintable(dialog.findChild<QLabel *>("connectionStatus")->text()));
        if (accepted)
            QCOMPARE(later.text(), "设置已保存，将在下次启动时生效。");
    }
    const QString shown = dialog.findChild<QLabel *>("connectionStatus")->text();
    QVERIFY2(shown.contains(status), qPrintable(shown));
    QVERIFY2(!shown.contains("s3cret"), qPrintable(shown));
    // A removed setting reads back as an empty string, which is what the row with the empty text
    // expects.
    QCOMPARE(QSettings().value(databaseSettingKey).toString(), saved);
    // Only its owner may read what names the clinic's server.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // In refused rows the last write was this test's own, so the permissions would say nothing
    // about the dialog.
    if (accepted)
        QCOMPARE(QFile::permissions(QSettings().fileName()) & others, QFileDevice::Permissions());
    QCOMPARE(dialog.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
    QVERIFY(!dialog.restartRequested());
    // The first row connects to clinic.mdb successfully, and still no such file may be left
    // behind.
    QVERIFY(!QFile::exists(store.path("clinic.mdb")));
}

void DatabaseSettingsTest::testButtonSavesNothing()
{
    TestStore store; // starts without settings
    QSettings().setValue(databaseSettingKey, "earlier.mdb");
    DatabaseSettingsDialog dialog;
    dialog.findChild<QLineEdit *>("databaseUrl")->setText("sqlite:other.mdb");
    dialog.findChild<QPushButton *>("testConnection")->click();
    QCOMPARE(dialog.findChild<QLabel *>("connectionStatus")->text(), "连接成功。");
    // The connection succeeded, so only the choice of button keeps other.mdb out of the setting.
    QCOMPARE(QSettings().value(databaseSettingKey).toString(), "earlier.mdb");
}

QTEST_MAIN(DatabaseSettingsTest)
#include "tst_databasesettings.moc"
