#include "capturedecode.h"
#include "changesaction.h"
#include "chosenpump.h"
#include "dataexplor.h"
#include "downloadsave.h"
#include "pumpstored.h"
#include "messageboxanswer.h"
#include "namedchild.h"
#include "pumpdatabase.h"
#include "pumpencoder.h"
#include "teststore.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

Q_DECLARE_METATYPE(SimPump)

using Downloads = QList<SimPump>;

namespace {

const SimPump first = PumpEncoder::samplePump(3, 1);
const QString code = QString::fromLatin1(first.bodyCode);
const QDateTime firstSave(QDate(2026, 11, 2), QTime(9, 5));

// Limits and rates are in tenths of a unit: 200 shows as 20 U and 12 as 1.2 U/h. Index 3 is shown
// as 3-4 in a tool tip and as period 4 in the comparison box.
SimPump limitAndPeriodChanged()
{
    SimPump pump = PumpEncoder::samplePump(5, 1);
    pump.maxBolus = 200;
    pump.basalRates[3] = 12;
    return pump;
}

// Saves each download as the dialog does, its bytes in the download log, a day apart.
bool saveAll(const Downloads &downloads)
{
    PumpDatabase db(TestStore::store());
    db.open();
    QDateTime when = firstSave;
    for (const SimPump &pump : downloads) {
        DownloadLog::Entry entry;
        entry.bodyCode = code;
        entry.start = when;
        entry.end = when.addSecs(20);
        entry.workstation = QStringLiteral("测试台");
        entry.port = QStringLiteral("COM3");
        entry.rawBytes = PumpEncoder::frames(pump).join();
        entry.byteCount = entry.rawBytes.size();
        bool stored = false;
        if (!pumpStored(db, code, &stored))
            return false;
        const StoredPump mode = stored ? StoredPump::Overwrite : StoredPump::Absent;
        if (!saveDownload(db, decodeCapture(entry.rawBytes).data, QStringLiteral("张三"), mode, entry.end, &entry)) {
            qWarning() << db.lastError();
            return false;
        }
        when = when.addDays(1);
    }
    return true;
}

// "field: tooltip" for each marked parameter field, "bar: tooltip" and "dot: tooltip" for each
// marked basal period; a mark is its colour and its tooltip together.
QStringList marks(const DataExplor &panel)
{
    QStringList found;
    for (const QLineEdit *field : namedChild<QGroupBox>(&panel, "groupBox_basePara")->findChildren<QLineEdit *>()) {
        // A field with only one of style sheet and tool tip gives a half-marked line, which no
        // expected list contains, so the test fails and names the field.
        if (field->styleSheet().isEmpty() != field->toolTip().isEmpty())
            found << QStringLiteral("half-marked %1").arg(field->objectName());
        else if (!field->toolTip().isEmpty())
            found << QStringLiteral("%1: %2").arg(field->objectName(), field->toolTip());
    }
    for (QGraphicsItem *item : namedChild<QGraphicsView>(&panel, "graphicsView_24base")->scene()->items()) {
        const auto *shape = dynamic_cast<QAbstractGraphicsShapeItem *>(item);
        if (!shape)
            continue;
        // Black is the unmarked colour. A marked period's tool tip begins with its current rate,
        // so the word for the previous value decides here, not whether there is a tool tip.
        const bool coloured = shape->brush().color() != QColor(Qt::black);
        const QString kind = qgraphicsitem_cast<const QGraphicsRectItem *>(item) ? QStringLiteral("bar") : QStringLiteral("dot");
        if (coloured != item->toolTip().contains(QStringLiteral("上次")))
            found << QStringLiteral("half-marked %1 %2").arg(kind, item->toolTip());
        else if (coloured)
            found << QStringLiteral("%1: %2").arg(kind, item->toolTip());
    }
    // The order of the scene's items doesn't matter; sorted, bar comes before dot and dot before
    // the edit fields.
    found.sort();
    return found;
}

} // namespace

class ChangeMarksTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void marks_data();
    void marks();
    void anotherPumpClearsMarks();
    void rowWithAnotherPumpsBytesIgnored();
    void comparisonBox_data();
    void comparisonBox();
};

void ChangeMarksTest::initTestCase()
{
    // Runs once before the tests; a skip here skips them all.
    SKIP_WITHOUT_TEST_SERVER();
}

void ChangeMarksTest::marks_data()
{
    QTest::addColumn<Downloads>("downloads");
    QTest::addColumn<QStringList>("expected");

    const SimPump changed = limitAndPeriodChanged();
    const QStringList limitAndPeriod{QStringLiteral("bar: 3-4:  1.2 U/h\n上次：0.6 U/h"),
                                     QStringLiteral("dot: 3-4:  1.2 U/h\n上次：0.6 U/h"),
                                     QStringLiteral("editmaxBolus: 上次：15 U")};
    QTest::newRow("one download") << Downloads{first} << QStringList{};
    QTest::newRow("no change, new records") << Downloads{first, PumpEncoder::samplePump(6, 1)} << QStringList{};
    QTest::newRow("bolus limit and period 4") << Downloads{first, changed} << limitAndPeriod;
    // Downloads 2 and 3 are compared, and they are equal; the change between 1 and 2 is no longer
    // marked.
    QTest::newRow("only the last two count") << Downloads{first, changed, changed} << QStringList{};
    QTest::newRow("changed back") << Downloads{first, changed, first}
                                  << QStringList{QStringLiteral("bar: 3-4:  0.6 U/h\n上次：1.2 U/h"),
                                                 QStringLiteral("dot: 3-4:  0.6 U/h\n上次：1.2 U/h"),
                                                 QStringLiteral("editmaxBolus: 上次：20 U")};
    // A rate of 0 still needs a bar and a dot to carry the mark, and the tool tip gives the old
    // 0.7 U/h.
    SimPump temporary = first;
    temporary.tempBasalSteps = 2;
    temporary.basalRates[0] = 0;
    QTest::newRow("shown with its unit, a period down to 0")
        << Downloads{first, temporary}
        << QStringList{QStringLiteral("bar: 0-1:  0 U/h\n上次：0.7 U/h"), QStringLiteral("dot: 0-1:  0 U/h\n上次：0.7 U/h"),
                       QStringLiteral("edittBaseRate: 上次：100%")};
}

void ChangeMarksTest::marks()
{
    QFETCH(Downloads, downloads);
    QFETCH(QStringList, expected);
    TestStore store;
    QVERIFY(saveAll(downloads));
    DataExplor panel(TestStore::store());
    panel.resize(1000, 700);
    panel.show();
    panel.showPump(code);
    QCOMPARE(::marks(panel), expected);
}

void ChangeMarksTest::anotherPumpClearsMarks()
{
    TestStore store;
    QVERIFY(saveAll({first, limitAndPeriodChanged()}));
    DataExplor panel(TestStore::store());
    panel.show();
    panel.showPump(code);
    QCOMPARE(::marks(panel).size(), 3);
    panel.showPump(QStringLiteral("99999999999"));
    QCOMPARE(::marks(panel), QStringList{});
}

// A download-log row under this pump's code whose bytes are another pump's (written past the
// program) is no download of this pump: the marks compare the pump's own two downloads.
void ChangeMarksTest::rowWithAnotherPumpsBytesIgnored()
{
    TestStore store;
    QVERIFY(saveAll({first, limitAndPeriodChanged()}));
    {
        PumpDatabase db(TestStore::store());
        db.open();
        DownloadLog::Entry forged;
        forged.bodyCode = code;
        forged.result = QStringLiteral("覆盖保存");
        forged.start = forged.end = firstSave.addDays(5);
        forged.rawBytes = PumpEncoder::frames(PumpEncoder::samplePump(3, 2)).join();
        QVERIFY(DownloadLog::appendAlone(db, forged));
    }
    DataExplor panel(TestStore::store());
    panel.resize(1000, 700);
    panel.show();
    panel.showPump(code);
    QCOMPARE(::marks(panel).size(), 3);
}

void ChangeMarksTest::comparisonBox_data()
{
    QTest::addColumn<Downloads>("downloads");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("one download") << Downloads{first}
                                  << QStringList{QStringLiteral("机身码%1保存的下载少于两次，无法与上次下载比较。").arg(code)};
    QTest::newRow("bolus limit and period 4")
        << Downloads{first, limitAndPeriodChanged()}
        << QStringList{QStringLiteral("机身码：%1").arg(code), QStringLiteral("上次下载：2026-11-02 09:05（泵时间 …）"),
                       QStringLiteral("本次下载：2026-11-03 09:05（泵时间 …）"),
                       QStringLiteral("（本机保存时间，括号中为下载时泵的时钟）"), QString(),
                       QStringLiteral("餐前量限制值：15 U → 20 U"), QStringLiteral("时段4基础率：0.6 U/h → 1.2 U/h")};
}

void ChangeMarksTest::comparisonBox()
{
    QFETCH(Downloads, downloads);
    QFETCH(QStringList, lines);
    TestStore store;
    QVERIFY(saveAll(downloads));
    QWidget window;
    QMenu menu;
    ChosenPump chosen;
    ChangesAction changes(TestStore::store(), &window, &menu, &chosen);
    QVERIFY(!changes.action()->isEnabled());
    chosen.choose(code);
    QVERIFY(changes.action()->isEnabled());

    MessageBoxAnswer answer(QMessageBox::Ok);
    changes.action()->trigger();
    QVERIFY(answer.seen());
    QCOMPARE(answer.title(), QStringLiteral("与上次下载比较"));
    // The sample pumps' clocks are the time they were made; that the pump's clock is beside the saved time is what counts.
    static const QRegularExpression pumpClock(QStringLiteral("（泵时间 [0-9: -]{16}）"));
    QCOMPARE(QString(answer.text()).replace(pumpClock, QStringLiteral("（泵时间 …）")).split(QLatin1Char('\n')), lines);
}

QTEST_MAIN(ChangeMarksTest)
#include "tst_changemarks.moc"
