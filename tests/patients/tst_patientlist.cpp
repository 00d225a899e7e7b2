#include "clinicpumps.h"
#include "patientcolumns.h"
#include "patientlistdialog.h"
#include "storedpatient.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"
#include "recordcountreader.h"
#include "searchfold.h"
#include "teststore.h"
#include "typing.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using ClinicPumps::Patient;

namespace {

// The LL suffix is needed because the base exceeds a 32-bit int. Patient 12 becomes "30000000012";
// the codes have eleven digits throughout, so their text order is also the order of the patients.
QString codeOf(int patient)
{
    return QString::number(30000000000LL + patient);
}

// The body codes the dialog lists, top to bottom.
QStringList listedCodes(const PatientListDialog &dialog)
{
    // This is the model the view shows, so the rows come back sorted and filtered as on screen.
    // The view is found by its object name; renaming it in the dialog would make findChild return
    // null and crash here.
    const QAbstractItemModel *model = dialog.findChild<QTableView *>("patientView")->model();
    QStringList codes;
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->index(row, PatientColumn::BodyCode).data().toString();
    return codes;
}

// The row counts in the current screen order, so the same row holds another pump after a sort or a
// search.
QString cell(const PatientListDialog &dialog, int row, int column)
{
    return dialog.findChild<QTableView *>("patientView")->model()->index(row, column).data().toString();
}

QString status(const PatientListDialog &dialog)
{
    return dialog.findChild<QLabel *>("statusLabel")->text();
}

// A dialog on screen with the search field focused, its counts read.
struct ShownDialog {
    PatientListDialog dialog{TestStore::store()};
    QLineEdit *search;
    QTableView *view;
    ShownDialog() : search(dialog.findChild<QLineEdit *>("searchEdit")), view(dialog.findChild<QTableView *>("patientView"))
    {
        dialog.show();
        dialog.activateWindow();
    }
    bool ready()
    {
        return QTest::qWaitForWindowActive(&dialog) && QTest::qWaitFor([&] { return !status(dialog).contains("正在统计"); });
    }
};

} // namespace

// Qt Test runs the private slots in order of declaration. A slot ending in _data fills a table for
// the slot of the same name, which then runs once per row, each time with a fresh store.
class PatientListTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void foldForSearch_data();
    void foldForSearch();
    void onePatientRowPerPump();
    void longStoredNameShownCut();
    void unusableStore();
    void countsInSlices();
    void newestDownloadFirst();
    void search_data();
    void search();
    void choose_data();
    void choose();
    void nothingFoundChoosesNothing();
    void sortByHeader_data();
    void sortByHeader();
};

void PatientListTest::initTestCase()
{
    // A skip raised in initTestCase leaves out all the tests of the class.
    SKIP_WITHOUT_TEST_SERVER();
}

void PatientListTest::foldForSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("full-width letters and case") << "ＷＡＮＧ Ｆａｎｇ" << "wang fang";
    QTest::newRow("full-width digits") << "１２３" << "123";
    QTest::newRow("upper case") << "WANG" << "wang";
    QTest::newRow("Chinese kept, ends trimmed") << "  王芳 " << "王芳";
    QTest::newRow("ideographic space trimmed") << "\u3000王芳\u3000" << "王芳";
    QTest::newRow("empty") << "" << "";
}

void PatientListTest::foldForSearch()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    // The leading :: is needed: inside this class the plain name means the test slot, which hides
    // the free function.
    QCOMPARE(::foldForSearch(text), folded);
}

void PatientListTest::onePatientRowPerPump()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(12)));
    // A pump listed twice in the parameters, and one registered twice, newest last.
    QVERIFY(PumpRows::add(db, PumpTables::parameters, PumpRows::parameters(codeOf(3), "again")));
    QVariantList later{codeOf(4), "女", "", "41", "", "2030-01-01 09:00", "李娜"};
    QVariantList earlier{codeOf(4), "男", "", "40", "", "2000-01-01 09:00", "旧名"};
    QVERIFY(PumpRows::add(db, PumpTables::registration, later));
    QVERIFY(PumpRows::add(db, PumpTables::registration, earlier));

    QList<StoredPatient> rows;
    QVERIFY(readStoredPatients(db, &rows));
    QCOMPARE(rows.size(), 12);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(rows.at(i).bodyCode, codeOf(i));
    QCOMPARE(rows.at(7).userName, "王芳");
    QCOMPARE(rows.at(7).sex, "女");
    QCOMPARE(rows.at(7).age, "27");
    QCOMPARE(rows.at(7).downloadTime, "2024-03-01 15:00");
    QCOMPARE(rows.at(4).userName, "李娜");
    QCOMPARE(rows.at(4).downloadTime, "2030-01-01 09:00");
    // Not registered: listed, with empty texts.
    QCOMPARE(rows.at(11).userName, QString());
    QCOMPARE(rows.at(11).downloadTime, QString());
}

// A name far longer than any cell is shown by its beginning: laying out the whole of a stored
// name of millions of characters stalls the list, or crashes it, at every workstation.
void PatientListTest::longStoredNameShownCut()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(2)));
    const QString longName = QString(1000000, QChar(0x5F20));
    QVERIFY(db.exec("update 仪器登记 set 使用者 = ? where 机身码 = ?", {longName, codeOf(1)}));
    ShownDialog shown;
    QVERIFY(shown.ready());
    const QString name = cell(shown.dialog, listedCodes(shown.dialog).indexOf(codeOf(1)), PatientColumn::UserName);
    QCOMPARE(name.size(), 256);
    QVERIFY(longName.startsWith(name.chopped(1)));
    QCOMPARE(name.back(), QChar(0x2026));
}

void PatientListTest::unusableStore()
{
    SKIP_ON_TEST_SERVER();
    TestStore store;
    {
        QFile garbage(store.path());
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    PumpDatabase db(TestStore::store());
    db.open();
    QList<StoredPatient> rows;
    QVERIFY(!readStoredPatients(db, &rows));
    QVERIFY(!db.lastError().isEmpty());

    // The dialog says so instead of showing an empty list as if there were no pumps.
    PatientListDialog dialog(TestStore::store());
    QVERIFY2(status(dialog).startsWith("病人列表读取失败："), qPrintable(status(dialog)));
    QVERIFY(listedCodes(dialog).isEmpty());
}

void PatientListTest::countsInSlices()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QList<Patient> patients = ClinicPumps::clinic(1300); // 1040 with records: three slices per table
    QVERIFY(ClinicPumps::store(db, patients));

    RecordCountReader reader(TestStore::store());
    QSignalSpy slices(&reader, &RecordCountReader::countsRead);
    QSignalSpy done(&reader, &RecordCountReader::tableDone);
    QSignalSpy finished(&reader, &RecordCountReader::finished);
    QSignalSpy failed(&reader, &RecordCountReader::failed);
    reader.start();
    QVERIFY(slices.isEmpty()); // nothing is read before the event loop runs
    QVERIFY(finished.wait(10000));
    QVERIFY(failed.isEmpty());
    QCOMPARE(done.size(), 4);

    QList<QHash<QString, int>> counts(4);
    for (const QList<QVariant> &slice : slices) {
        const auto read = slice.at(1).value<RecordCountReader::Counts>();
        QVERIFY(read.size() <= RecordCountReader::pumpsPerSlice);
        for (const auto &[code, count] : read)
            counts[slice.at(0).toInt()].insert(code, count);
    }
    QCOMPARE(slices.size(), 4 * 3);
    for (int table = 0; table < 4; ++table) {
        QCOMPARE(counts.at(table).size(), 1040);
        for (int i : {1, 4, 1299})
            QCOMPARE(counts.at(table).value(codeOf(i)), patients.at(i).records);
        QVERIFY(!counts.at(table).contains(codeOf(5))); // no records: not reported
    }
}

void PatientListTest::newestDownloadFirst()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(300)));
    ShownDialog shown;
    QVERIFY(shown.ready());
    QCOMPARE(shown.dialog.windowTitle(), "病人列表");
    const QStringList codes = listedCodes(shown.dialog);
    QCOMPARE(codes.size(), 300);
    QCOMPARE(codes.first(), codeOf(299));
    QCOMPARE(codes.at(1), codeOf(298));
    QCOMPARE(codes.last(), codeOf(11)); // never registered: no download time
    QCOMPARE(status(shown.dialog), "共 300 台泵");
    // Patient 298 has 298 % 5 = 3 records in each table.
    for (int column = PatientColumn::FirstCount; column < PatientColumn::Count; ++column)
        QCOMPARE(cell(shown.dialog, 1, column), "3");
    QCOMPARE(cell(shown.dialog, 0, PatientColumn::UserName), "病人299");
    QCOMPARE(cell(shown.dialog, 0, PatientColumn::DownloadTime), "2024-03-13 19:00");
    QCOMPARE(shown.dialog.focusWidget(), shown.search);
}

void PatientListTest::search_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("found"); // patients, newest first
    QTest::newRow("whole name") << "王芳" << QList<int>{8, 7};
    QTest::newRow("part of a name") << "芳" << QList<int>{9, 8, 7};
    QTest::newRow("lower case of a Latin name") << "wang f" << QList<int>{10};
    QTest::newRow("full-width upper case") << "ＦＡＮＧ" << QList<int>{10};
    // The zero makes this a match by code alone: 30000000299 contains 0299, the name 病人299 does
    // not.
    QTest::newRow("part of a code") << "0299" << QList<int>{299};
    QTest::newRow("full-width digits of a code") << "２９９" << QList<int>{299};
    // Matches 12 and 120 to 129, eleven pumps. 112 stays out because 病人 must stand directly before
    // the 12.
    QTest::newRow("name prefix") << "病人12" << QList<int>{129, 128, 127, 126, 125, 124, 123, 122, 121, 120, 12};
    QTest::newRow("nothing") << "赵" << QList<int>{};
}

void PatientListTest::search()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, found);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(300)));
    ShownDialog shown;
    QVERIFY(shown.ready());
    typeText(shown.search, typed);
    QStringList expected;
    for (int patient : found)
        expected << codeOf(patient);
    QCOMPARE(listedCodes(shown.dialog), expected);
    QCOMPARE(status(shown.dialog), QStringLiteral("找到 %1 台，共 300 台泵").arg(found.size()));
    // Clearing the field brings every pump back.
    shown.search->clear();
    QCOMPARE(listedCodes(shown.dialog).size(), 300);
}

void PatientListTest::choose_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("chosen");
    // "芳" lists 汪芳 (9), 王芳芳 (8), 王芳 (7), newest first.
    QTest::newRow("Enter takes the first match") << "芳" << "enter" << 9;
    // 王芳芳 (8) is newer and listed above 王芳 (7), yet Enter must take the row whose whole name was
    // typed.
    QTest::newRow("Enter takes a whole name before newer partial ones") << "王芳" << "enter" << 7;
    QTest::newRow("Enter takes a whole code") << "30000000012" << "enter" << 12;
    // The first match is current after typing, so one Down moves from 9 to 8.
    QTest::newRow("Down arrow, then Enter") << "芳" << "down" << 8;
    QTest::newRow("Tab into the list, Down twice, Enter") << "芳" << "tab" << 7;
    QTest::newRow("double click") << "芳" << "double click" << 7;
    // -1 stands for a rejected dialog.
    QTest::newRow("Escape chooses nothing") << "芳" << "escape" << -1;
}

void PatientListTest::choose()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(int, chosen);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(300)));
    ShownDialog shown;
    QVERIFY(shown.ready());
    typeText(shown.search, typed);
    if (how == "enter") {
        QTest::keyClick(shown.search, Qt::Key_Return);
    } else if (how == "down") {
        QTest::keyClick(shown.search, Qt::Key_Down);
        QCOMPARE(shown.dialog.focusWidget(), shown.search);
        QTest::keyClick(shown.search, Qt::Key_Return);
    } else if (how == "tab") {
        QTest::keyClick(shown.search, Qt::Key_Tab);
        QCOMPARE(shown.dialog.focusWidget(), shown.view);
        QTest::keyClick(shown.view, Qt::Key_Down);
        QTest::keyClick(shown.view, Qt::Key_Down);
        QTest::keyClick(shown.view, Qt::Key_Return);
    } else if (how == "double click") {
        const QRect row = shown.view->visualRect(shown.view->model()->index(2, PatientColumn::UserName));
        // What a mouse sends: a click, then the second press as a double click.
        QTest::mouseClick(shown.view->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(shown.view->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        QTest::keyClick(shown.search, Qt::Key_Escape);
    }
    QVERIFY(!shown.dialog.isVisible());
    QCOMPARE(shown.dialog.result(), chosen < 0 ? QDialog::Rejected : QDialog::Accepted);
    if (chosen >= 0)
        QCOMPARE(shown.dialog.chosenBodyCode(), codeOf(chosen));
}

void PatientListTest::nothingFoundChoosesNothing()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(20)));
    ShownDialog shown;
    QVERIFY(shown.ready());
    typeText(shown.search, "赵");
    auto *choose = shown.dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QCOMPARE(choose->text(), "选择");
    QVERIFY(!choose->isEnabled());
    QTest::keyClick(shown.search, Qt::Key_Return);
    QVERIFY(shown.dialog.isVisible());
    QCOMPARE(shown.dialog.chosenBodyCode(), QString());
    QTest::keyClick(shown.search, Qt::Key_Backspace);
    QVERIFY(choose->isEnabled());
}

void PatientListTest::sortByHeader_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("firstAfterOneClick");
    QTest::addColumn<QString>("firstAfterTwoClicks");
    // Names sort as text, so 病人99 comes after 病人299: 9 is greater than 2 at the first differing
    // character.
    QTest::newRow("user name") << int(PatientColumn::UserName) << "" << "病人99"; // 11 has no name
    QTest::newRow("age, by value") << int(PatientColumn::Age) << "" << "79";
    QTest::newRow("body code") << int(PatientColumn::BodyCode) << codeOf(0) << codeOf(299);
    // Counts run from 0 to 4, since they are the patient number modulo 5.
    QTest::newRow("bolus records, by value") << int(PatientColumn::FirstCount) << "0" << "4";
}

void PatientListTest::sortByHeader()
{
    QFETCH(int, column);
    QFETCH(QString, firstAfterOneClick);
    QFETCH(QString, firstAfterTwoClicks);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(ClinicPumps::store(db, ClinicPumps::clinic(300)));
    ShownDialog shown;
    QVERIFY(shown.ready());
    QHeaderView *header = shown.view->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    const auto first = [&] { return cell(shown.dialog, 0, column); };
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(first(), firstAfterOneClick);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    QCOMPARE(first(), firstAfterTwoClicks);
}

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PatientListTest)
#include "tst_patientlist.moc"
