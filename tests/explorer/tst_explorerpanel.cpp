#include "dataexplor.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"
#include "teststore.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlTableModel>
#include <QTableView>
#include <QtTest>

namespace {

const QString pumpA = QStringLiteral("10000000001");
const QString pumpB = QStringLiteral("10000000002");

// The table views with the table each one shows.
const QList<QPair<const char *, QString>> views{
    {"tableView_beforeDinnerInfusion", PumpTables::bolusRecords},
    {"tableView_dayTotled", PumpTables::dailyTotalRecords},
    {"tableView_gased", PumpTables::primingRecords},
    {"tableView_alarm", PumpTables::alarmRecords},
};

QString field(const DataExplor &panel, const char *name)
{
    // The name must belong to a line edit in the panel, as findChild returns null for any other.
    return panel.findChild<QLineEdit *>(name)->text();
}

QTableView *view(const DataExplor &panel, const char *name)
{
    return panel.findChild<QTableView *>(name);
}

// The body codes of the rows a view shows.
QStringList shownCodes(const QTableView *view)
{
    QStringList codes;
    // A view that has no model yet gives the same empty list as one without rows.
    if (!view->model())
        return codes;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        codes << view->model()->index(row, 0).data().toString();
    return codes;
}

// A parameters row and, in each record table, records rows whose value column is the body code.
bool addPump(PumpDatabase &db, const QVariantList &parameters, int records)
{
    if (!PumpRows::add(db, PumpTables::parameters, parameters))
        return false;
    const QString code = parameters.value(0).toString();
    for (const auto &[name, table] : views) {
        // Numbers start at 1, so a count of 0 would leave the pump with its parameters only. The
        // code repeated in column 4 lets a test tell whose value a cell shows.
        for (int number = 1; number <= records; ++number)
            if (!PumpRows::add(db, table, {code, number, QStringLiteral("12年05月23日"), QStringLiteral("14时30分"), code}))
                return false;
    }
    return true;
}

// Pump B has an empty drug load and temporary basal rate.
bool addTwoPumps(PumpDatabase &db)
{
    QVariantList b = PumpRows::parameters(pumpB, QStringLiteral("b"));
    // Elements 2 and 4 are the ones shown in editBoxVolume and edittBaseRate. B also gets two
    // records against A's one, so the tables differ in row count.
    b[2] = QString();
    b[4] = QString();
    return addPump(db, PumpRows::parameters(pumpA, QStringLiteral("a")), 1) && addPump(db, b, 2);
}

} // namespace

class ExplorerPanelTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void parameterFields_data();
    void parameterFields();
    void unknownCodeKeepsFieldsAndEmptiesTables_data();
    void unknownCodeKeepsFieldsAndEmptiesTables();
    void quoteInBodyCode();
    void metabolicRateNeverFilled();
    void editedCellGoneAfterRefresh_data();
    void editedCellGoneAfterRefresh();
    void tablesFitTheirContents();
};

void ExplorerPanelTest::initTestCase()
{
    SKIP_WITHOUT_TEST_SERVER();
}

void ExplorerPanelTest::parameterFields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("pumpAShows");
    QTest::addColumn<QString>("thenPumpBShows");
    // The number in a value is its index in the parameters row: a2 is element 2 and shows as "a2
    // U". For pump B element 2 is empty, and the field must then be blank instead of showing a
    // lone unit.
    QTest::newRow("system time") << QByteArray("editBcdTime") << "a1" << "b1";
    QTest::newRow("drug load, empty for B") << QByteArray("editBoxVolume") << "a2 U" << "";
    QTest::newRow("infusion mode") << QByteArray("editInfuseMode") << "a3" << "b3";
    QTest::newRow("temporary rate, empty for B: no unit alone") << QByteArray("edittBaseRate") << "a4%" << "";
    QTest::newRow("temporary duration") << QByteArray("edittBaseTime") << "a5分钟" << "b5分钟";
    QTest::newRow("infused today") << QByteArray("editdayTotled") << "a6 U" << "b6 U";
    QTest::newRow("basal limit") << QByteArray("editmaxBase") << "a9 U/h" << "b9 U/h";
    QTest::newRow("bolus limit") << QByteArray("editmaxBolus") << "a10 U" << "b10 U";
    QTest::newRow("daily limit") << QByteArray("editmaxDaily") << "a11 U" << "b11 U";
    QTest::newRow("insulin sensitivity") << QByteArray("editinsulinCOEF") << "a13 mmol/L/U" << "b13 mmol/L/U";
    QTest::newRow("bolus setting") << QByteArray("editBoluslist") << "a14 U" << "b14 U";
    QTest::newRow("CHO coefficient") << QByteArray("editchoCOEF") << "a15 g/U" << "b15 g/U";
    QTest::newRow("target glucose") << QByteArray("editTargetBlood") << "a16 mmol/L" << "b16 mmol/L";
}

void ExplorerPanelTest::parameterFields()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, pumpAShows);
    QFETCH(QString, thenPumpBShows);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(addTwoPumps(db));
    DataExplor panel(TestStore::store());
    QCOMPARE(::field(panel, field), QString());

    panel.showPump(pumpA);
    QCOMPARE(::field(panel, field), pumpAShows);
    panel.showPump(pumpB);
    QCOMPARE(::field(panel, field), thenPumpBShows);

    // What the pump has, not what was typed: the field takes no typing, yet can be selected and copied.
    auto *edit = panel.findChild<QLineEdit *>(field);
    QVERIFY(edit->isReadOnly());
    QVERIFY(edit->isEnabled());
}

void ExplorerPanelTest::unknownCodeKeepsFieldsAndEmptiesTables_data()
{
    QTest::addColumn<QString>("bodyCode");
    QTest::newRow("empty selector") << "";
    QTest::newRow("unknown pump") << "99999999999";
    // Pasted between quotes into a filter, this would read 'x' or '1'='1' and match all three
    // records of a table, one of A and two of B, instead of none.
    QTest::newRow("code that tries to widen the filter") << "x' or '1'='1";
}

void ExplorerPanelTest::unknownCodeKeepsFieldsAndEmptiesTables()
{
    QFETCH(QString, bodyCode);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(addTwoPumps(db));
    DataExplor panel(TestStore::store());
    panel.showPump(pumpA);

    panel.showPump(bodyCode);
    QCOMPARE(field(panel, "editBcdTime"), "a1");
    QCOMPARE(field(panel, "edittBaseTime"), "a5分钟");
    for (const auto &[name, table] : views) {
        QVERIFY2(shownCodes(view(panel, name)).isEmpty(), name);
        // The headers stay: every column of the table, body code first.
        QCOMPARE(view(panel, name)->model()->columnCount(), 5);
        QCOMPARE(view(panel, name)->model()->headerData(0, Qt::Horizontal).toString(), PumpTables::bodyCodeColumn);
    }
}

void ExplorerPanelTest::quoteInBodyCode()
{
    const QString quoted = QStringLiteral("o'neil");
    const QString prefix = QStringLiteral("o");
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(addPump(db, PumpRows::parameters(prefix, QStringLiteral("p")), 3));
    QVERIFY(addPump(db, PumpRows::parameters(quoted, QStringLiteral("q")), 2));
    DataExplor panel(TestStore::store());

    panel.showPump(quoted);
    for (const auto &[name, table] : views)
        QCOMPARE(shownCodes(view(panel, name)), (QStringList{quoted, quoted}));
    QCOMPARE(field(panel, "editBcdTime"), "q1");
    panel.showPump(prefix);
    for (const auto &[name, table] : views)
        QCOMPARE(shownCodes(view(panel, name)), (QStringList{prefix, prefix, prefix}));
    QCOMPARE(field(panel, "editBcdTime"), "p1");
}

void ExplorerPanelTest::metabolicRateNeverFilled()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(addTwoPumps(db));
    DataExplor panel(TestStore::store());
    for (const QString &code : {pumpA, pumpB, QString()}) {
        panel.showPump(code);
        auto *edit = panel.findChild<QLineEdit *>("lineEdit_4");
        QCOMPARE(edit->text(), QString());
        QVERIFY(!edit->isEnabled());
        QVERIFY(!panel.findChild<QLabel *>("label_4")->isEnabled());
    }
}

void ExplorerPanelTest::editedCellGoneAfterRefresh_data()
{
    QTest::addColumn<QByteArray>("viewName");
    QTest::addColumn<QString>("table");
    for (const auto &[name, table] : views)
        QTest::newRow(name) << QByteArray(name) << table;
}

void ExplorerPanelTest::editedCellGoneAfterRefresh()
{
    QFETCH(QByteArray, viewName);
    QFETCH(QString, table);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(addTwoPumps(db));
    const auto stored = store.rows(table);
    DataExplor panel(TestStore::store());
    panel.resize(900, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.showPump(pumpA);
    QTableView *tableView = view(panel, viewName);
    const QModelIndex cell = tableView->model()->index(0, 4);
    const QPoint centre = tableView->visualRect(cell).center();

    // A double click opens no editor; the edit key does.
    QTest::mouseDClick(tableView->viewport(), Qt::LeftButton, {}, centre);
    QVERIFY(!tableView->indexWidget(cell));
    tableView->setCurrentIndex(cell);
    QTest::keyClick(tableView, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(tableView->indexWidget(cell));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "999");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate hands the text to the model through a queued call.
    QCoreApplication::processEvents();
    // Amounts show with one decimal; an alarm's name is a text.
    const QString decimals = table == PumpTables::alarmRecords ? QString() : QStringLiteral(".0");
    QCOMPARE(cell.data().toString(), "999" + decimals);

    panel.showPump(pumpA);
    // The fixture's value column holds the body code.
    QCOMPARE(tableView->model()->index(0, 4).data().toString(), pumpA + decimals);
    QCOMPARE(store.rows(table), stored);
}

QTEST_MAIN(ExplorerPanelTest)
#include "tst_explorerpanel.moc"

void ExplorerPanelTest::tablesFitTheirContents()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    const QString longName = QStringLiteral("日总量限制报警（很长的报警内容）");
    for (int number = 1; number <= 300; ++number)
        QVERIFY(PumpRows::add(db, PumpTables::alarmRecords,
                              {pumpA, number, QStringLiteral("12年05月23日"), QStringLiteral("14时30分"),
                               number == 60 ? longName : QStringLiteral("1")}));
    QVERIFY(PumpRows::add(db, PumpTables::alarmRecords,
                          {pumpB, 1, QStringLiteral("12年05月23日"), QStringLiteral("14时30分"), QStringLiteral("1")}));
    DataExplor panel(TestStore::store());
    panel.resize(900, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QTableView *alarms = view(panel, "tableView_alarm");

    // A text far down the sampled rows still widens its column; every row is one text line high.
    panel.refreshAlarmRecords(pumpA);
    const int wide = alarms->columnWidth(4);
    QVERIFY(wide >= alarms->fontMetrics().horizontalAdvance(longName));
    QVERIFY(alarms->rowHeight(0) >= alarms->fontMetrics().height());
    alarms->scrollToBottom();
    QTRY_COMPARE(alarms->model()->rowCount(), 300);
    for (int row : {1, 199, 255, 299})
        QCOMPARE(alarms->rowHeight(row), alarms->rowHeight(0));

    // Measured sizes belong to their texts: a pump with short texts gets a narrow column again.
    panel.refreshAlarmRecords(pumpB);
    QVERIFY(alarms->columnWidth(4) < wide);
}
