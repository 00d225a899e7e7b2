#include "missingkinds.h"
#include "registrationcheck.h"
#include "serialerrortext.h"
#include "storeerrortext.h"

#include <QSqlError>
#include <QtTest>

// The sentences a user reads when something is wrong or missing.
class UserTextsTest : public QObject
{
    Q_OBJECT
private slots:
    void registrationProblem_data();
    void registrationProblem();
    void storeErrorText_data();
    void storeErrorText();
    void serialErrorText_data();
    void serialErrorText();
    void missingKinds();
};

void UserTextsTest::registrationProblem_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("problem");
    const QString age = "年龄应为 0 到 150 之间的整数";
    const QString height = "身高应为 30 到 250 之间的数（厘米）";
    const QString weight = "体重应为 1 到 300 之间的数（千克）";
    // Empty fields are allowed: the person may leave out age, height or weight.
    QTest::newRow("all empty") << "" << "" << "" << "";
    QTest::newRow("typical") << "45" << "168" << "60.5" << "";
    // The limits themselves are accepted: 0 and 150 for age, 30 and 250 for height, 1 and 300 for
    // weight. This row and the next cover both ends of each range.
    QTest::newRow("limits") << "0" << "250" << "1" << "";
    QTest::newRow("upper limits") << "150" << "30.0" << "300" << "";
    QTest::newRow("age with decimals") << "4.5" << "" << "" << age;
    QTest::newRow("age too high") << "151" << "" << "" << age;
    QTest::newRow("age letters") << "abc" << "" << "" << age;
    QTest::newRow("negative age") << "-1" << "" << "" << age;
    QTest::newRow("height too low") << "" << "29.9" << "" << height;
    // A height typed in metres falls below the lower limit of 30, so the range check catches the
    // wrong unit.
    QTest::newRow("height in metres") << "" << "1.68" << "" << height;
    QTest::newRow("decimal comma") << "" << "" << "55,5" << weight;
    QTest::newRow("weight zero") << "" << "" << "0" << weight;
    // Read as a number this would be 100 and within the range; it is refused for its form alone.
    QTest::newRow("exponent") << "" << "" << "1e2" << weight;
    QTest::newRow("blanks around are fine") << " 45 " << "" << "" << "";
}

void UserTextsTest::registrationProblem()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(QString, problem);
    QCOMPARE(::registrationProblem(age, height, weight).message, problem);
}

void UserTextsTest::storeErrorText_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("driverText");
    QTest::addColumn<QString>("shown");
    QTest::newRow("locked") << "5" << "database is locked" << "数据库正被其他程序使用，请稍后重试（database is locked）";
    QTest::newRow("read-only") << "8" << "attempt to write a readonly database"
                               << "数据库文件是只读的，无法写入（attempt to write a readonly database）";
    // SQLite's extended codes carry the basic code in the low byte: 1032 = 4 * 256 + 8, and 8 is
    // read-only.
    QTest::newRow("extended read-only code") << "1032" << "readonly" << "数据库文件是只读的，无法写入（readonly）";
    QTest::newRow("disk full") << "13" << "database or disk is full" << "磁盘已满，无法写入数据库（database or disk is full）";
    QTest::newRow("not a database") << "26" << "file is not a database" << "该文件不是数据库文件（file is not a database）";
    // A code without a sentence of its own shows the driver's text alone, without brackets.
    QTest::newRow("other") << "1" << "no such table: x" << "no such table: x";
    // The low byte of 42501 is 5 (42501 = 166 * 256 + 5), so reducing it like an extended SQLite
    // code would report a locked database instead of a missing permission.
    QTest::newRow("server: no permission, not SQLite's code 5")
        << "42501" << "permission denied for table 仪器参数"
        << "数据库服务器拒绝了此操作：当前数据库用户没有这项权限。（permission denied for table 仪器参数）";
    // Contains a letter, so the code has to be compared as text; converting it to a number would
    // fail.
    QTest::newRow("server: lock timeout") << "55P03" << "canceling statement due to lock timeout"
                                          << "另一台工作站正在修改这台泵的记录，等待超时。请稍后再试。（canceling statement due to lock timeout）";
    QTest::newRow("server: other") << "42P01" << "relation does not exist" << "relation does not exist";
    QTest::newRow("no words") << "" << "" << "未知错误";
}

void UserTextsTest::storeErrorText()
{
    QFETCH(QString, code);
    QFETCH(QString, driverText);
    QFETCH(QString, shown);
    // The driver text is the first argument and the database text stays empty, so the words shown
    // come from the driver text alone.
    QCOMPARE(::storeErrorText(QSqlError(driverText, QString(), QSqlError::StatementError, code)), shown);
}

void UserTextsTest::serialErrorText_data()
{
    QTest::addColumn<QSerialPort::SerialPortError>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("not found") << QSerialPort::DeviceNotFoundError << "找不到该串口，请检查串口选择和连线";
    QTest::newRow("permission") << QSerialPort::PermissionError
                                << "无法使用该串口：它可能已被其他程序占用，或当前用户没有权限（Linux 下请把用户加入 dialout 组）";
    QTest::newRow("already open") << QSerialPort::OpenError << "该串口已经打开";
    // An error without a sentence of its own falls back to a general one with Qt's text in
    // brackets.
    QTest::newRow("other") << QSerialPort::UnsupportedOperationError << "无法打开（Qt's words）";
}

void UserTextsTest::serialErrorText()
{
    QFETCH(QSerialPort::SerialPortError, error);
    QFETCH(QString, shown);
    QCOMPARE(::serialErrorText(error, "Qt's words"), shown);
}

void UserTextsTest::missingKinds()
{
    // The function passed in answers whether a kind was received, so the text lists the kinds for
    // which it returns false.
    QCOMPARE(missingKindsText([](FrameKind::Code kind) { return kind != FrameKind::AlarmRecords; }), "未收到：报警记录");
    // Several missing kinds are named in a fixed order, from bolus records to alarms.
    QCOMPARE(missingKindsText([](FrameKind::Code kind) {
                 return kind == FrameKind::Identity || kind == FrameKind::SystemParameters;
             }),
             "未收到：餐前大剂量输注记录、日总量输注记录、排气记录、报警记录");
    QCOMPARE(missingKindsText([](FrameKind::Code) { return true; }), QString());
}

// No application object is created, which is enough for functions that only build strings.
QTEST_APPLESS_MAIN(UserTextsTest)
#include "tst_usertexts.moc"
