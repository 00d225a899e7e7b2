#include "databasechoice.h"
#include "databasesettingsdialog.h"
#include "messageboxanswer.h"
#include "modalsteps.h"
#include "pumpstore.h"
#include "teststore.h"
#include "tlscluster.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

void makeDatabaseFile(const QString &path)
{
    const QString name = "maker";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec("create table t (x)"));
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

class DatabaseSettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void savedOnlyWhenConnected_data();
    void savedOnlyWhenConnected();
    void testButtonSavesNothing();
    void fileNotThereYet_data();
    void fileNotThereYet();
    void longMessageWrapsInside();
    void saysWhetherEncrypted();

private:
    QTemporaryDir m_settingsDir;
};

void DatabaseSettingsTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
    // The user's own settings stay untouched. Without an organisation QSettings reports every
    // write as failed, as it would in the program without the names main() gives it.
    QCoreApplication::setOrganizationName("pump-tests");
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
    // Chinese first, the driver's words after.
    QTest::newRow("server not listening") << "postgresql://nurse@127.0.0.1:1/d?connect_timeout=2" << "earlier.mdb"
                                          << "连接失败：无法连接到数据库服务器：请检查地址中的服务器名称和端口、服务器是否在运行，"
                                             "以及网络是否连通。（connection to server at \"127.0.0.1\", port 1 failed";
    QTest::newRow("not a database") << "sqlite:garbage.mdb" << "earlier.mdb" << "连接失败：该文件不是数据库文件（";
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
    const bool accepted = saved != "earlier.mdb";
    // Both files are there: a file not there yet is asked about first (below).
    const QString fileNamed = typed.startsWith("sqlite:") ? store.path(typed.mid(7)) : store.path();
    makeDatabaseFile(fileNamed);
    QFile file(store.path("garbage.mdb"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    DatabaseSettingsDialog dialog(TestStore::store()->url());
    dialog.show();
    dialog.findChild<QLineEdit *>("databaseUrl")->setText(typed);
    {
        MessageBoxAnswer later(QMessageBox::No, accepted ? 20000 : 500);
        dialog.findChild<QPushButton *>("saveDatabase")->click();
        QVERIFY2(later.seen() == accepted, qPrintable(dialog.findChild<QLabel *>("connectionStatus")->text()));
        if (accepted)
            QCOMPARE(later.text(), "设置已保存，将在下次启动时生效。");
    }
    const QString shown = dialog.findChild<QLabel *>("connectionStatus")->text();
    QVERIFY2(shown.contains(status), qPrintable(shown));
    QVERIFY2(!shown.contains("s3cret"), qPrintable(shown));
    QCOMPARE(QSettings().value(databaseSettingKey).toString(), saved);
    // Only its owner may read what names the clinic's server.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (accepted)
        QCOMPARE(QFile::permissions(QSettings().fileName()) & others, QFileDevice::Permissions());
    QCOMPARE(dialog.result(), accepted ? QDialog::Accepted : QDialog::Rejected);
    QVERIFY(!dialog.restartRequested());
}

void DatabaseSettingsTest::testButtonSavesNothing()
{
    TestStore store; // starts without settings
    QSettings().setValue(databaseSettingKey, "earlier.mdb");
    DatabaseSettingsDialog dialog(TestStore::store()->url());
    dialog.findChild<QLineEdit *>("databaseUrl")->setText("sqlite:other.mdb");
    dialog.findChild<QPushButton *>("testConnection")->click();
    QCOMPARE(dialog.findChild<QLabel *>("connectionStatus")->text(), "文件不存在；保存后将新建一个空数据库");
    QCOMPARE(QSettings().value(databaseSettingKey).toString(), "earlier.mdb");
}

void DatabaseSettingsTest::fileNotThereYet_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("保存") << true;
    QTest::newRow("取消") << false;
}

// A mistyped path would start the next run on an empty database: the dialog says so and asks.
void DatabaseSettingsTest::fileNotThereYet()
{
    QFETCH(bool, confirmed);
    TestStore store;
    QSettings().setValue(databaseSettingKey, "earlier.mdb");
    DatabaseSettingsDialog dialog(TestStore::store()->url());
    dialog.show();
    dialog.findChild<QLineEdit *>("databaseUrl")->setText("sqlite:clinic.mdb");
    auto *status = dialog.findChild<QLabel *>("connectionStatus");
    dialog.findChild<QPushButton *>("testConnection")->click();
    QCOMPARE(status->text(), "文件不存在；保存后将新建一个空数据库");

    QString asked;
    QString defaultButton;
    QString then; // the box after the question
    auto question = ModalSteps::whenShown<QMessageBox>(
        [&](QMessageBox *box) {
            asked = box->text();
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (confirmed)
                ModalSteps::whenShown<QMessageBox>(
                    [&](QMessageBox *next) {
                        then = next->text();
                        next->button(QMessageBox::No)->click(); // 稍后
                    },
                    5000);
            box->button(confirmed ? QMessageBox::Yes : QMessageBox::No)->click();
        },
        5000);
    dialog.findChild<QPushButton *>("saveDatabase")->click();
    QVERIFY(question->ran);
    QVERIFY2(asked.contains(store.path("clinic.mdb")) && asked.contains("空数据库"), qPrintable(asked));
    QCOMPARE(defaultButton, "取消");
    QCOMPARE(then, confirmed ? "设置已保存，将在下次启动时生效。" : "");
    QCOMPARE(QSettings().value(databaseSettingKey).toString(), confirmed ? "sqlite:clinic.mdb" : "earlier.mdb");
    QCOMPARE(dialog.result(), confirmed ? QDialog::Accepted : QDialog::Rejected);
    QVERIFY(!QFile::exists(store.path("clinic.mdb"))); // made by the next start, not here
}

// A message longer than a line takes more lines inside the dialog: nothing overlaps and all of it shows.
void DatabaseSettingsTest::longMessageWrapsInside()
{
    TestStore store;
    DatabaseSettingsDialog dialog(TestStore::store()->url());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString folder = "/不存在的文件夹/" + QString("诊所 数据 ").repeated(30);
    dialog.findChild<QLineEdit *>("databaseUrl")->setText("sqlite:" + folder + "/db.mdb");
    dialog.findChild<QPushButton *>("testConnection")->click();
    QCoreApplication::processEvents();
    auto *status = dialog.findChild<QLabel *>("connectionStatus");
    QVERIFY2(status->text().startsWith("连接失败：文件夹"), qPrintable(status->text()));
    QVERIFY(status->height() >= status->heightForWidth(status->width()));
    QVERIFY(status->geometry().right() <= dialog.rect().right());
    QVERIFY(dialog.width() <= dialog.screen()->availableGeometry().width());
    const QList<QWidget *> others{dialog.findChildren<QLabel *>().first(), dialog.findChild<QLineEdit *>("databaseUrl"),
                                  dialog.findChild<QDialogButtonBox *>()};
    for (QWidget *other : others)
        QVERIFY2(!status->geometry().intersects(other->geometry()), other->metaObject()->className());
    QVERIFY(dialog.findChild<QDialogButtonBox *>()->geometry().bottom() <= dialog.rect().bottom());
    const QString screens = QStringLiteral(SCREENS_DIR);
    QDir().mkpath(screens);
    dialog.grab().save(screens + "/database-settings-long-message.png");
}

// After a connection test the dialog says whether patient data would cross the network encrypted,
// as the server reports the session; a file has no link to speak of.
void DatabaseSettingsTest::saysWhetherEncrypted()
{
    TestStore store;
    makeDatabaseFile(store.path());
    DatabaseSettingsDialog dialog(TestStore::store()->url());
    auto *url = dialog.findChild<QLineEdit *>("databaseUrl");
    auto *status = dialog.findChild<QLabel *>("connectionStatus");
    const auto tested = [&](const QString &text) {
        url->setText(text);
        dialog.findChild<QPushButton *>("testConnection")->click();
        return status->text();
    };
    QCOMPARE(tested("sqlite:" + store.path()), "连接成功。");
    if (!TestStore::onServer())
        return;
    TlsCluster tls;
    QVERIFY2(tls.problem().isEmpty(), qPrintable(tls.problem()));
    dialog.show();
    QCOMPARE(tested(TlsCluster::url("localhost", "verify-full", tls.authority())), "连接成功。已加密（TLS 1.3）");
    QDir().mkpath(SCREENS_DIR);
    dialog.grab().save(QStringLiteral(SCREENS_DIR) + "/database-settings-encrypted.png");
    QCOMPARE(tested(TlsCluster::url("localhost", "disable")), "连接成功。未加密");
}

QTEST_MAIN(DatabaseSettingsTest)
#include "tst_databasesettings.moc"
