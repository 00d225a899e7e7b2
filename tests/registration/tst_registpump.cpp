#include "messageboxanswer.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"
#include "registpump.h"
#include "teststore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

const QString pump = QStringLiteral("30000000001");
const QString otherPump = QStringLiteral("30000000002");
const QString downloadTime = QStringLiteral("2012-05-23 14:30:00");

// Body code, sex, height, age, weight, download time, user.
QVariantList registration(const QString &bodyCode, const QString &sex)
{
    // The values are stored by position, so this order must stay that of the table's columns.
    return {bodyCode, sex, QStringLiteral("172"), QStringLiteral("45"), QStringLiteral("63.5"), downloadTime,
            QStringLiteral("王医生")};
}

// Two registered pumps, the first with the given sex.
bool addRegistrations(const QString &sex)
{
    PumpDatabase db(TestStore::store());
    db.open();
    return PumpRows::add(db, PumpTables::registration, registration(pump, sex))
        && PumpRows::add(db, PumpTables::registration, registration(otherPump, QStringLiteral("男")));
}

// Gives null for an unknown object name, and callers use the result unchecked, so the names here
// must match those in the dialog exactly, including the spelling of "eiditUsername".
QLineEdit *edit(const RegistPump &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(name);
}

QComboBox *sex(const RegistPump &dialog)
{
    return dialog.findChild<QComboBox *>("cbSex");
}

void fill(RegistPump &dialog, const QString &user, int sexIndex, const QString &age, const QString &height,
          const QString &weight)
{
    edit(dialog, "eiditUsername")->setText(user);
    // 0 is 男, 1 is 女, and -1 leaves nothing chosen.
    sex(dialog)->setCurrentIndex(sexIndex);
    edit(dialog, "editAge")->setText(age);
    edit(dialog, "editHeight")->setText(height);
    edit(dialog, "editWeight")->setText(weight);
}

void click(const RegistPump &dialog, const char *button)
{
    QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
}

// Takes a copy, so the caller's list keeps its order. Rows compare field by field from the body
// code on.
QList<QStringList> sorted(QList<QStringList> rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

class RegistPumpTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loadsStoredRow_data();
    void loadsStoredRow();
    void noRowLeavesFieldsEmpty();
    void saveStoresTextAsTyped_data();
    void saveStoresTextAsTyped();
    void failedSaveIsReported_data();
    void failedSaveIsReported();
    void outOfRangeIsRefused_data();
    void outOfRangeIsRefused();
    void closeWithoutSaving();
};

void RegistPumpTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void RegistPumpTest::loadsStoredRow_data()
{
    // Only an exact match with a list entry selects it. Other stored texts, even 女 with a blank
    // after it, give index -1 and an empty display instead of a wrong sex.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("sexIndex");
    QTest::newRow("male") << "男" << 0;
    QTest::newRow("female") << "女" << 1;
    QTest::newRow("empty, as a fresh download stores it") << "" << -1;
    QTest::newRow("not in the list") << "F" << -1;
    QTest::newRow("with a trailing blank") << "女 " << -1;
}

void RegistPumpTest::loadsStoredRow()
{
    QFETCH(QString, stored);
    QFETCH(int, sexIndex);
    TestStore store;
    QVERIFY(addRegistrations(stored));
    RegistPump dialog(TestStore::store());
    dialog.loadPump(pump);

    QCOMPARE(edit(dialog, "eiditUsername")->text(), "王医生");
    QCOMPARE(edit(dialog, "editHeight")->text(), "172");
    QCOMPARE(edit(dialog, "editAge")->text(), "45");
    QCOMPARE(edit(dialog, "editWeight")->text(), "63.5");
    QCOMPARE(sex(dialog)->currentIndex(), sexIndex);
    QCOMPARE(sex(dialog)->currentText(), sexIndex < 0 ? QString() : stored);
    QCOMPARE(edit(dialog, "editPumpID")->text(), pump);
    QVERIFY(!edit(dialog, "editPumpID")->isEnabled());
}

void RegistPumpTest::noRowLeavesFieldsEmpty()
{
    TestStore store;
    QVERIFY(addRegistrations(QStringLiteral("女")));
    RegistPump dialog(TestStore::store());
    dialog.loadPump(QStringLiteral("99999999999"));
    for (const char *name : {"eiditUsername", "editHeight", "editAge", "editWeight", "editPumpID"})
        QVERIFY2(edit(dialog, name)->text().isEmpty(), name);
    QCOMPARE(sex(dialog)->currentText(), "男");
}

void RegistPumpTest::saveStoresTextAsTyped_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("sexIndex");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("storedSex");
    // Both names contain apostrophes, which would end a string literal early if pasted into the
    // SQL text; they must come back unchanged.
    QTest::newRow("apostrophe in the name") << "O'Brien" << 1 << "45" << "女";
    QTest::newRow("no sex chosen stores none") << "李' or '1'='1" << -1 << "" << "";
}

void RegistPumpTest::saveStoresTextAsTyped()
{
    QFETCH(QString, user);
    QFETCH(int, sexIndex);
    QFETCH(QString, age);
    QFETCH(QString, storedSex);
    TestStore store;
    QVERIFY(addRegistrations(QString()));
    const QStringList other = store.rows(PumpTables::registration).at(1);
    RegistPump dialog(TestStore::store());
    dialog.loadPump(pump);
    fill(dialog, user, sexIndex, age, QStringLiteral("168"), QStringLiteral("55.5"));

    // Saving twice stores the same and confirms twice.
    for (int round = 0; round < 2; ++round) {
        MessageBoxAnswer done(QMessageBox::Ok);
        click(dialog, "btnSave");
        QVERIFY(done.seen());
        QCOMPARE(done.title(), "仪器登记");
        QCOMPARE(done.text(), "更新成功");
        QCOMPARE(done.icon(), QMessageBox::Information);
        // A server keeps no row order: an updated row may come last.
        QCOMPARE(sorted(store.rows(PumpTables::registration)),
                 sorted({{pump, storedSex, "168", age, "55.5", downloadTime, user}, other}));
    }
}

void RegistPumpTest::failedSaveIsReported_data()
{
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<bool>("refused"); // by a trigger that makes the update fail
    QTest::addColumn<QString>("reason");
    // An update that matches no row is no SQL error, so the dialog has to notice by itself that
    // nothing was changed. Both this code and the empty one leave the dialog without a pump.
    QTest::newRow("no row for the code") << "99999999999" << false << "没有该机身码的登记记录";
    QTest::newRow("empty selector") << "" << false << "没有该机身码的登记记录";
    // Here the row exists and the database raises the error, whose text must reach the user.
    QTest::newRow("update refused by the database") << pump << true << "test refuses";
}

void RegistPumpTest::failedSaveIsReported()
{
    QFETCH(QString, loaded);
    QFETCH(bool, refused);
    QFETCH(QString, reason);
    TestStore store;
    QVERIFY(addRegistrations(QStringLiteral("男")));
    if (refused)
        QVERIFY(TestStore::refuse(QStringLiteral("update"), PumpTables::registration));
    const auto before = store.rows(PumpTables::registration);
    RegistPump dialog(TestStore::store());
    dialog.loadPump(loaded);
    fill(dialog, QStringLiteral("新用户"), 1, QStringLiteral("30"), QStringLiteral("180"), QStringLiteral("80"));

    MessageBoxAnswer failure(QMessageBox::Ok);
    click(dialog, "btnSave");
    QVERIFY(failure.seen());
    QCOMPARE(failure.title(), "仪器登记");
    QCOMPARE(failure.icon(), QMessageBox::Warning);
    QVERIFY2(failure.text().startsWith("更新失败：") && failure.text().contains(reason), qPrintable(failure.text()));
    QCOMPARE(store.rows(PumpTables::registration), before);
}

// A value outside its range, or a name too long or unclean, is refused, naming the field, before
// anything is written.
void RegistPumpTest::outOfRangeIsRefused_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QByteArray>("focused"); // where typing goes on after the message
    const QString user = QStringLiteral("新用户");
    QTest::newRow("age letters") << user << "abc" << "168" << "60" << "年龄" << QByteArray("editAge");
    QTest::newRow("height in metres") << user << "45" << "1.68" << "60" << "身高" << QByteArray("editHeight");
    QTest::newRow("weight too high") << user << "45" << "168" << "600" << "体重" << QByteArray("editWeight");
    QTest::newRow("name of 65 characters") << QString(65, QChar(u'名')) << "45" << "168" << "60" << "使用者过长"
                                           << QByteArray("eiditUsername");
    QTest::newRow("name reversed by an override") << QStringLiteral("张\u202E三") << "45" << "168" << "60"
                                                  << "使用者中含有" << QByteArray("eiditUsername");
    QTest::newRow("name with a line break") << QStringLiteral("张\n三") << "45" << "168" << "60" << "使用者中含有"
                                            << QByteArray("eiditUsername");
    QTest::newRow("age wrong, typed last in the weight") << user << "200" << "168" << "60" << "年龄"
                                                         << QByteArray("editAge");
}

void RegistPumpTest::outOfRangeIsRefused()
{
    QFETCH(QString, user);
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(QString, field);
    QFETCH(QByteArray, focused);
    TestStore store;
    QVERIFY(addRegistrations(QStringLiteral("男")));
    const auto before = store.rows(PumpTables::registration);
    RegistPump dialog(TestStore::store());
    dialog.loadPump(pump);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    fill(dialog, user, 1, age, height, weight);
    edit(dialog, "editWeight")->setFocus(); // the field typed last
    MessageBoxAnswer refusal(QMessageBox::Ok);
    click(dialog, "btnSave");
    QVERIFY(refusal.seen());
    QCOMPARE(refusal.icon(), QMessageBox::Warning);
    QVERIFY2(refusal.text().startsWith(field), qPrintable(refusal.text()));
    QCOMPARE(store.rows(PumpTables::registration), before);
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName().toUtf8(), focused);
    // The whole text is selected, so typing replaces the wrong value rather than adding to it.
    QVERIFY(edit(dialog, focused)->hasSelectedText() || edit(dialog, focused)->text().isEmpty());
}

void RegistPumpTest::closeWithoutSaving()
{
    TestStore store;
    QVERIFY(addRegistrations(QStringLiteral("男")));
    const auto before = store.rows(PumpTables::registration);
    RegistPump dialog(TestStore::store());
    dialog.loadPump(pump);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    fill(dialog, QStringLiteral("新用户"), 1, QStringLiteral("30"), QStringLiteral("180"), QStringLiteral("80"));

    click(dialog, "btnClose");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(store.rows(PumpTables::registration), before);
}

QTEST_MAIN(RegistPumpTest)
#include "tst_registpump.moc"
