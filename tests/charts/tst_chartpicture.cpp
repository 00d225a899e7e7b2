#include "basalchartgeometry.h"
#include "basalchartpicture.h"
#include "chinesefonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QtTest>

// The chart's background picture: labels thinned only where they would overlap, the picture at
// sizes where they fit exactly as before, and sharp on scaled displays.
class ChartPictureTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void labelStride_data();
    void labelStride();
    void unchangedWhereLabelsFit_data();
    void unchangedWhereLabelsFit();
    void narrowChartDrawsFewerLabels();
    void paintedAtThePixelRatio();
};

void ChartPictureTest::initTestCase()
{
    // The program's own fonts: the stored pictures were painted with them.
    useSimplifiedChineseFonts();
}

void ChartPictureTest::labelStride_data()
{
    QTest::addColumn<float>("columnWidth");
    QTest::addColumn<int>("widestLabel");
    QTest::addColumn<int>("stride");
    QTest::newRow("fits") << 23.8f << 21 << 1;
    QTest::newRow("exactly fits") << 21.0f << 21 << 1;
    QTest::newRow("a pixel too narrow") << 20.9f << 21 << 2;
    QTest::newRow("every second fits") << 18.5f << 21 << 2;
    QTest::newRow("every third") << 8.0f << 21 << 3;
    QTest::newRow("five would do, four does not: six") << 4.5f << 21 << 6;
    QTest::newRow("hardly any room") << 1.0f << 21 << 24;
    QTest::newRow("no room at all") << 0.0f << 21 << 24;
}

void ChartPictureTest::labelStride()
{
    QFETCH(float, columnWidth);
    QFETCH(int, widestLabel);
    QFETCH(int, stride);
    QCOMPARE(BasalChart::labelStride(columnWidth, widestLabel), stride);
    QCOMPARE(BasalChart::periods % stride, 0);
}

void ChartPictureTest::unchangedWhereLabelsFit_data()
{
    QTest::addColumn<QSize>("size");
    // The chart's sizes in a 1280 x 800 and a 1920 x 1080 window.
    QTest::newRow("621 x 202") << QSize(621, 202);
    QTest::newRow("941 x 295") << QSize(941, 295);
}

void ChartPictureTest::unchangedWhereLabelsFit()
{
    QFETCH(QSize, size);
    const QImage before(QStringLiteral(CHARTS_DIR "/chart_%1x%2.png").arg(size.width()).arg(size.height()));
    QVERIFY(!before.isNull());
    BasalChartPicture chart;
    const QImage now = chart.paint(QList<float>(BasalChart::periods, 0.8f), size.width(), size.height()).toImage();
    QCOMPARE(now.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));
}

void ChartPictureTest::narrowChartDrawsFewerLabels()
{
    // In a 1024-pixel window the columns are narrower than "(24)": every second label is drawn.
    const int width = 493;
    const int height = 189;
    const QFontMetrics metrics(QGuiApplication::font());
    const float column = BasalChart::xStep(width);
    QVERIFY(metrics.horizontalAdvance(BasalChart::periodLabel(23)) > column);
    BasalChartPicture chart;
    const QImage picture = chart.paint({}, width, height).toImage();
    // Red label pixels below the plot, under the middle of a column.
    const auto labelUnder = [&](int period) {
        const int centre = int(BasalChart::plotLeft + column * (period + 0.5f));
        for (int y = BasalChart::plotBottom(height) + 2; y < height; ++y)
            for (int x = centre - 2; x <= centre + 2; ++x)
                if (picture.pixelColor(x, y).red() > 200 && picture.pixelColor(x, y).green() < 100)
                    return true;
        return false;
    };
    for (int period : {0, 2, 10, 22})
        QVERIFY2(labelUnder(period), qPrintable(QString::number(period)));
    for (int period : {1, 9, 11, 23})
        QVERIFY2(!labelUnder(period), qPrintable(QString::number(period)));
}

void ChartPictureTest::paintedAtThePixelRatio()
{
    BasalChartPicture chart;
    const QList<float> rates(BasalChart::periods, 0.8f);
    const QPixmap sharp = chart.paint(rates, 600, 200, 1.5);
    QCOMPARE(sharp.size(), QSize(900, 300));
    QCOMPARE(sharp.devicePixelRatio(), 1.5);
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(600, 200));
    // Another ratio at the same size is painted anew.
    QCOMPARE(chart.paint(rates, 600, 200).size(), QSize(600, 200));
}

QTEST_MAIN(ChartPictureTest)
#include "tst_chartpicture.moc"
