#include "basalchartgeometry.h"
#include "basalrates.h"
#include "dataexplor.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumptables.h"
#include "teststore.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QGraphicsPolygonItem>
#include <QtTest>

#include <algorithm>

namespace {

const QString pump = QStringLiteral("20000000001");
const QString pumpWithoutRates = QStringLiteral("20000000002");

// A view of 530 x 350 gives round numbers: columns 20 wide, one unit 50 high, 0.0 at y = 320.
constexpr int viewWidth = 530;
constexpr int viewHeight = 350;

// One text for each period, so a test can change a single rate and leave its neighbours alone.
QStringList ratesOf(const QString &value)
{
    return QStringList(BasalChart::periods, value);
}

// Finds the view by its object name, so renaming it in the panel makes this return null and breaks
// the tests that use it.
QGraphicsView *chartView(const DataExplor &panel)
{
    return panel.findChild<QGraphicsView *>("graphicsView_24base");
}

// The bars from left to right.
QList<QGraphicsRectItem *> shownBars(const DataExplor &panel)
{
    QList<QGraphicsRectItem *> found;
    for (QGraphicsItem *item : chartView(panel)->scene()->items())
        if (auto *bar = qgraphicsitem_cast<QGraphicsRectItem *>(item))
            found << bar;
    // The scene lists its items by stacking, not by position. Sorting by x makes the index in the
    // list equal to the period.
    std::sort(found.begin(), found.end(), [](auto *a, auto *b) { return a->rect().x() < b->rect().x(); });
    return found;
}

// Returns the background picture, or null if the scene has none.
QGraphicsPixmapItem *picture(const DataExplor &panel)
{
    for (QGraphicsItem *item : chartView(panel)->scene()->items())
        if (auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(item))
            return pixmap;
    return nullptr;
}

} // namespace

class BasalChartTest : public QObject
{
    Q_OBJECT
private slots:
    void itemCount_data();
    void itemCount();
    void bars_data();
    void bars();
    void storedValueAsRate_data();
    void storedValueAsRate();
    void title_data();
    void title();
    void pixels();
    void followsTheViewSize();
};

void BasalChartTest::itemCount_data()
{
    QTest::addColumn<QStringList>("refreshed");
    QTest::addColumn<int>("items");
    // The one item is the background picture, which is there even without rates. With rates, 24
    // bars bring the count to 25.
    QTest::newRow("nothing loaded yet") << QStringList() << 1;
    QTest::newRow("pump with rates") << QStringList{pump} << 25;
    QTest::newRow("pump without rates") << QStringList{pumpWithoutRates} << 1;
    // Bars of the previous pump must not stay behind when the next one has no rates.
    QTest::newRow("rates, then none") << QStringList{pump, pumpWithoutRates} << 1;
    // A second refresh replaces the bars; adding to them would give 49 items.
    QTest::newRow("same pump twice") << QStringList{pump, pump} << 25;
    QTest::newRow("empty selector") << QStringList{pump, QString()} << 1;
}

void BasalChartTest::itemCount()
{
    QFETCH(QStringList, refreshed);
    QFETCH(int, items);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(PumpRows::add(db, PumpTables::basalRates, PumpRows::basalRates(pump, ratesOf("0.8"))));
    DataExplor panel(TestStore::store());
    panel.redrawBasalChart();
    for (const QString &code : refreshed)
        panel.refreshBasalRates(code);
    QCOMPARE(chartView(panel)->scene()->items().size(), items);
    QVERIFY(picture(panel));
}

void BasalChartTest::bars_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("markedAtTop"); // the bar leaves the picture
    // 0.8 units at 50 a unit is 40 high, so the bar starts at 320 - 40 = 280. Bars are 14 wide and
    // 20 apart: period 23 lies at 28 + 23 * 20 = 488.
    QTest::newRow("first") << 0 << "0.8" << QRectF(28, 280, 14, 40) << "0-1:  0.8 U/h" << false;
    QTest::newRow("last") << 23 << "0.8" << QRectF(488, 280, 14, 40) << "23-24:  0.8 U/h" << false;
    // 6 * 50 = 300 reaches exactly y = 20, the top of the scale, and needs no mark.
    QTest::newRow("top of the scale") << 5 << "6.0" << QRectF(128, 20, 14, 300) << "5-6:  6 U/h" << false;
    // 7.5 * 50 = 375 puts the top at 320 - 375 = -55, outside the picture. The bar keeps its true
    // height, and the mark and the second tooltip line tell the reader that it is cut off.
    QTest::newRow("above the scale, not clamped") << 6 << "7.5" << QRectF(148, -55, 14, 375) << "6-7:  7.5 U/h\n超出图表上沿，图中未画全" << true;
    QTest::newRow("far above the scale") << 12 << "25.5" << QRectF(268, -955, 14, 1275)
                                         << "12-13:  25.5 U/h\n超出图表上沿，图中未画全" << true;
    // The top is computed as for other rates, 320 + 25 = 345, and the height is -25. The rectangle
    // is compared as it is, so normalising it would break this row.
    QTest::newRow("negative, below the 0.0 line") << 7 << "-0.5" << QRectF(168, 345, 14, -25) << "7-8:  -0.5 U/h" << false;
    QTest::newRow("two decimals") << 8 << "1.25" << QRectF(188, 257.5, 14, 62.5) << "8-9:  1.25 U/h" << false;
    // Text that is no number still gets a bar, with height 0 on the base line, so the number of
    // bars stays 24.
    QTest::newRow("not a number") << 9 << "abc" << QRectF(208, 320, 14, 0) << "9-10:  0 U/h" << false;
    QTest::newRow("nan") << 10 << "nan" << QRectF(228, 320, 14, 0) << "10-11:  0 U/h" << false;
    QTest::newRow("empty") << 11 << "" << QRectF(248, 320, 14, 0) << "11-12:  0 U/h" << false;
}

void BasalChartTest::bars()
{
    QFETCH(int, period);
    QFETCH(QString, stored);
    QFETCH(QRectF, rect);
    QFETCH(QString, toolTip);
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QStringList rates = ratesOf("0.8");
    rates[period] = stored;
    QVERIFY(PumpRows::add(db, PumpTables::basalRates, PumpRows::basalRates(pump, rates)));
    DataExplor panel(TestStore::store());
    chartView(panel)->resize(viewWidth, viewHeight);

    panel.refreshBasalRates(pump);
    QCOMPARE(chartView(panel)->scene()->sceneRect(), QRectF(0, 0, viewWidth, viewHeight));
    const QList<QGraphicsRectItem *> shown = shownBars(panel);
    QCOMPARE(shown.size(), BasalChart::periods);
    QCOMPARE(shown.at(period)->rect(), rect);
    QCOMPARE(shown.at(period)->toolTip(), toolTip);
    QFETCH(bool, markedAtTop);
    QList<QGraphicsPolygonItem *> marks;
    for (QGraphicsItem *item : chartView(panel)->scene()->items())
        if (auto *mark = qgraphicsitem_cast<QGraphicsPolygonItem *>(item))
            marks << mark;
    QCOMPARE(marks.size(), markedAtTop ? 1 : 0);
    if (markedAtTop) {
        QCOMPARE(marks.first()->polygon().boundingRect().top(), 0.0);
        QCOMPARE(marks.first()->toolTip(), toolTip);
    }
    QCOMPARE(shown.at(period)->brush().color(), QColor(Qt::black));
    QVERIFY(!(shown.at(period)->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable)));
}

void BasalChartTest::storedValueAsRate_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<float>("rate");
    QTest::newRow("decimal text") << QVariant("0.8") << 0.8f;
    QTest::newRow("negative") << QVariant("-0.5") << -0.5f;
    QTest::newRow("word") << QVariant("abc") << 0.0f;
    // The whole text has to be a number; the leading 1.5 is not used.
    QTest::newRow("number then junk") << QVariant("1.5U") << 0.0f;
    // Qt converts "nan" and "inf" without reporting an error, so a successful conversion is not
    // enough. Either value would spoil the bar's rectangle and the total in the title.
    QTest::newRow("nan") << QVariant("nan") << 0.0f;
    QTest::newRow("infinity") << QVariant("inf") << 0.0f;
    QTest::newRow("empty text") << QVariant("") << 0.0f;
    QTest::newRow("null") << QVariant() << 0.0f;
}

void BasalChartTest::storedValueAsRate()
{
    QFETCH(QVariant, stored);
    QFETCH(float, rate);
    QCOMPARE(basalRate(stored), rate);
}

void BasalChartTest::title_data()
{
    QTest::addColumn<QList<float>>("rates");
    QTest::addColumn<QString>("title");
    // 24 * 0.8 = 19.2. Adding floats leaves a small rounding error, which must not show in the
    // title.
    QTest::newRow("24 x 0.8") << QList<float>(24, 0.8f) << "基础总量:19.2 U（基础率 U/h）";
    QTest::newRow("no rates") << QList<float>() << "基础总量:0 U（基础率 U/h）";
    QList<float> withZero(24, 1.0f);
    // One of the 24 rates of 1.0 becomes 0, so the total is 23.
    withZero[3] = basalRate("abc");
    QTest::newRow("a value that is not a number adds nothing") << withZero << "基础总量:23 U（基础率 U/h）";
}

void BasalChartTest::title()
{
    QFETCH(QList<float>, rates);
    QFETCH(QString, title);
    QCOMPARE(BasalChart::title(rates), title);
}

void BasalChartTest::pixels()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(PumpRows::add(db, PumpTables::basalRates, PumpRows::basalRates(pump, ratesOf("0.8"))));
    DataExplor panel(TestStore::store());
    panel.resize(1000, 600);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.refreshBasalRates(pump);

    QGraphicsView *view = chartView(panel);
    const int width = view->width();
    const int height = view->height();
    const QImage image = view->grab().toImage();
    QCOMPARE(image.size(), QSize(width, height));
    const auto colour = [&](QPointF at) { return image.pixelColor(at.toPoint()); };

    // Half a column right of a dotted hour line, half a step below a dotted scale line.
    const float columnMiddle = BasalChart::plotLeft + BasalChart::xStep(width) * 0.5f;
    const float betweenLines = BasalChart::plotTop + BasalChart::yStep(height) * 5.5f;
    QCOMPARE(colour({columnMiddle, betweenLines}), QColor(Qt::white));
    for (int x : {30, width / 4, width - 30})
        QCOMPARE(colour({double(x), 20}), QColor(255, 0, 0));
    QCOMPARE(colour(BasalChart::barRect(0, 0.8f, width, height).center()), QColor(Qt::black));
    QCOMPARE(colour(BasalChart::barRect(23, 0.8f, width, height).center()), QColor(Qt::black));
}

void BasalChartTest::followsTheViewSize()
{
    TestStore store;
    PumpDatabase db(TestStore::store());
    db.open();
    QVERIFY(PumpRows::add(db, PumpTables::basalRates, PumpRows::basalRates(pump, ratesOf("0.8"))));
    DataExplor panel(TestStore::store());
    QGraphicsView *view = chartView(panel);
    // The refresh before the first showing draws at whatever size the view has then.
    panel.refreshBasalRates(pump);

    for (const QSize size : {QSize(900, 500), QSize(1200, 700), QSize(1000, 640)}) {
        panel.resize(size);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QCOMPARE(view->scene()->sceneRect(), QRectF(view->rect()));
        QCOMPARE(picture(panel)->pixmap().size(), view->size());
        QCOMPARE(view->scene()->items().size(), 25);
        QCOMPARE(shownBars(panel).constLast()->rect(), BasalChart::barRect(23, 0.8f, view->width(), view->height()));
    }
}

QTEST_MAIN(BasalChartTest)
#include "tst_basalchart.moc"
