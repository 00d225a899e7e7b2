#include "insighttab.h"
#include "mainwindow.h"
#include "pumpdatabase.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "stackedbarchart.h"
#include "teststore.h"

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>

namespace {

// Seven alarm names, one of each, on the newest day of a 30-day range ending on a Wednesday.
const QDate newest(2025, 1, 15);
const QStringList alarmNames{"无药量报警", "电池电量低", "堵塞报警", "系统错误", "按键报警", "低药量报警", "时钟报警"};

bool storePump(const TestStore &store, QString *code)
{
    PumpDatabase db(TestStore::store());
    db.open();
    *code = storeSamplePump(db, 3, 10);
    if (code->isEmpty())
        return false;
    const auto stored = [](const QDate &date) { return date.toString(QStringLiteral("yy年MM月dd日")); };
    bool ok = TestStore::run(store.path(), QStringLiteral("delete from %1").arg(PumpTables::dailyTotalRecords))
              && TestStore::run(store.path(), QStringLiteral("delete from %1").arg(PumpTables::alarmRecords));
    for (int day = 0; day < 30; ++day)
        ok = ok && TestStore::run(store.path(), QStringLiteral("insert into %1 values ('%2', %3, '%4', '23时59分', '30.0')")
                                                    .arg(PumpTables::dailyTotalRecords, *code)
                                                    .arg(day + 1)
                                                    .arg(stored(newest.addDays(day - 29))));
    for (int i = 0; i < alarmNames.size(); ++i)
        ok = ok && TestStore::run(store.path(), QStringLiteral("insert into %1 values ('%2', %3, '%4', '08时00分', '%5')")
                                                    .arg(PumpTables::alarmRecords, *code)
                                                    .arg(i + 1)
                                                    .arg(stored(newest), alarmNames.at(i)));
    return ok;
}

// The label's lines as laid out at its width, each block (line of its text) into the lines it
// takes on the screen.
QList<QStringList> laidOutLines(const QLabel *label)
{
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
        document.setHtml(label->text());
    else
        document.setPlainText(label->text());
    document.setTextWidth(label->contentsRect().width());
    document.size(); // lays the document out
    QList<QStringList> blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QStringList lines;
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines << block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
        blocks << lines;
    }
    return blocks;
}

} // namespace

// The 概览 tab at the sizes of a clinic's screens: every alarm row shown, no figure's line broken
// inside a word, the chart's newest date whole.
class OverviewFitTest : public QObject
{
    Q_OBJECT
private slots:
    void wholeAtScreenSizes_data();
    void wholeAtScreenSizes();
};

void OverviewFitTest::wholeAtScreenSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

void OverviewFitTest::wholeAtScreenSizes()
{
    QFETCH(QSize, size);
    TestStore store;
    QString code;
    QVERIFY(storePump(store, &code));
    MainWindow window(TestStore::store());
    window.resize(size);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget_main"));
    QVERIFY(tabs);
    tabs->setCurrentIndex(1);
    auto *range = window.findChild<QComboBox *>(QStringLiteral("comboBox_range"));
    QVERIFY(range);
    range->setCurrentIndex(range->findText(QStringLiteral("最近30天")));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    auto *alarms = window.findChild<QTableWidget *>(QStringLiteral("tableWidget_alarmWeeks"));
    QVERIFY(alarms);
    QCOMPARE(alarms->rowCount(), alarmNames.size());
    QVERIFY2(alarms->viewport()->height() >= alarms->verticalHeader()->length(),
             qPrintable(QStringLiteral("%1 of %2 pixels of rows shown")
                            .arg(alarms->viewport()->height())
                            .arg(alarms->verticalHeader()->length())));
    // 2024-12-17 (Tuesday) to 2025-01-15 (Wednesday): the first and last weeks are cut.
    QCOMPARE(alarms->horizontalHeaderItem(0)->text(), QStringLiteral("2024-12-17\n至2024-12-22\n仅6天"));
    QCOMPARE(alarms->horizontalHeaderItem(alarms->columnCount() - 1)->text(), QStringLiteral("2025-01-13\n至2025-01-15\n仅3天"));
    QCOMPARE(alarms->horizontalHeaderItem(1)->text(), QStringLiteral("2024-12-23\n至2024-12-29"));

    // A meal window a line, each whole: no line of the label is broken inside a word.
    auto *bolusTimes = window.findChild<QLabel *>(QStringLiteral("label_bolusTimes"));
    QVERIFY(bolusTimes);
    const QStringList lines = bolusTimes->text().split(u'\n');
    QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) { return line.startsWith(QStringLiteral("夜间 21–05：")); }),
             qPrintable(bolusTimes->text()));
    for (const QString &line : lines)
        QVERIFY2(bolusTimes->fontMetrics().horizontalAdvance(line) <= bolusTimes->contentsRect().width(),
                 qPrintable(QStringLiteral("“%1” broken at %2 pixels").arg(line).arg(bolusTimes->contentsRect().width())));

    // A line of the coverage that does not fit breaks after a "，", never inside a phrase.
    auto *coverage = window.findChild<QLabel *>(QStringLiteral("label_coverage"));
    QVERIFY(coverage);
    const QList<QStringList> blocks = laidOutLines(coverage);
    int textLines = 0;
    for (const QStringList &block : blocks)
        for (qsizetype i = 0; i < block.size(); ++i) {
            const bool ended = block.at(i).endsWith(QChar::LineSeparator) || i + 1 == block.size();
            textLines += ended ? 1 : 0;
            QVERIFY2(ended || block.at(i).endsWith(QStringLiteral("，")), qPrintable(block.join(u'|')));
        }
    QCOMPARE(textLines, 5); // four tables and the span

    auto *dayChart = window.findChild<StackedBarChart *>(QStringLiteral("chart_daySplit"));
    QVERIFY(dayChart);
    QCOMPARE(dayChart->shownColumns().size(), 30);
    const QList<QRectF> labels = dayChart->labelRects();
    QVERIFY(!labels.isEmpty());
    for (const QRectF &label : labels)
        QVERIFY2(QRectF(dayChart->rect()).contains(label),
                 qPrintable(QStringLiteral("label at %1..%2 in a chart %3 wide").arg(label.left()).arg(label.right()).arg(dayChart->width())));

    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    QVERIFY(window.grab().save(QDir(QStringLiteral(SCREENS_DIR)).filePath(
        QStringLiteral("overview-30-days-%1x%2-%3.png").arg(size.width()).arg(size.height()).arg(QGuiApplication::platformName()))));
}

QTEST_MAIN(OverviewFitTest)
#include "tst_overviewfit.moc"
