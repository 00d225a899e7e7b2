#include "logtables.h"
#include "pumpdatabase.h"
#include "reportdocument.h"
#include "reportpage.h"
#include "reportpdf.h"
#include "reportrun.h"
#include "teststore.h"
#include "visitpumps.h"
#include "visitspage.h"

#include <QDir>
#include <QtTest>

Q_DECLARE_METATYPE(VisitPage)

namespace {

// The three visits lie 30 days apart, counted back from this date: 2025-03-15, 2025-02-13 and
// 2025-01-14, as expected on the page.
const QDate lastVisit(2025, 3, 15);
const QDateTime printedAt(QDate(2025, 3, 16), QTime(9, 0));
// After page 1, the 概览 page and the calendar of the default 14 days (one page).
constexpr int visitsPage = 4;

// Gives first row + row count for each page, with a c when it is continued, so a failed comparison
// is readable: "0+2 2+2c" means rows 0 and 1, then rows 2 and 3 on a continued page.
QString describe(const QList<VisitPage> &pages)
{
    QStringList parts;
    for (const VisitPage &page : pages)
        parts << QStringLiteral("%1+%2%3").arg(page.firstRow).arg(page.rowCount).arg(page.continued ? "c" : "");
    return parts.join(u' ');
}

// The report of the pump as stored in the current test store, written to report.pdf.
QString writtenReport(const TestStore &store, const QString &code, PumpRecords *data)
{
    PumpDatabase db(TestStore::store());
    db.open();
    QString error;
    if (readPumpRecords(db, code, data, &error) != ReadResult::Found)
        return {};
    const QString pdf = store.path(QStringLiteral("report.pdf"));
    return writeReportPdf(pdf, *data, printedAt, &error) ? pdf : QString();
}

} // namespace

class VisitsPageTest : public QObject
{
    Q_OBJECT
private slots:
    // A skip in initTestCase leaves out all test functions of the class, including pages(), which
    // needs no store itself.
    void initTestCase() { SKIP_WITHOUT_TEST_SERVER(); }
    void pages_data();
    void pages();
    void printedAfterTheCalendar();
    void logThatCannotBeReadIsSaid();
};

void VisitsPageTest::pages_data()
{
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no rows, no page") << QList<int>{} << "";
    QTest::newRow("exactly full") << QList<int>{40, 60} << "0+2";
    // The page height is 100: 40 + 40 = 80 fits, another 30 would make 110, so the second page
    // starts at row 2 and holds 30 + 50 = 80.
    QTest::newRow("a row that does not fit starts the next page") << QList<int>{40, 40, 30, 50} << "0+2 2+2c";
    QTest::newRow("a row taller than a page gets one of its own") << QList<int>{30, 150, 10} << "0+1 1+1c 2+1c";
}

void VisitsPageTest::pages()
{
    QFETCH(QList<int>, heights);
    QTEST(describe(visitPages(heights, 100)), "expected");
}

void VisitsPageTest::printedAfterTheCalendar()
{
    TestStore store;
    QString error;
    const QString code = VisitPumps::storeThreeVisits(lastVisit, &error);
    QVERIFY2(!code.isEmpty(), qPrintable(error));
    PumpRecords data;
    const QString pdf = writtenReport(store, code, &data);
    QVERIFY(!pdf.isEmpty());
    const int pages = ReportRun::pageCount(pdf);
    QCOMPARE(pages, reportPageCount(data));

    for (int page = 1; page < visitsPage; ++page)
        QVERIFY(!ReportRun::pageText(pdf, page).contains(QStringLiteral("就诊对比")));
    const QString visits = ReportRun::pageText(pdf, visitsPage);
    for (const QString &expected :
         {QStringLiteral("就诊对比"), QStringLiteral("日均总量"), QStringLiteral("日均大剂量"),
          QStringLiteral("2025-03-15"), QStringLiteral("2025-02-13"), QStringLiteral("2025-01-14"),
          QStringLiteral("U/天"), QStringLiteral("次/天"), QStringLiteral("时段4基础率：0.8 U/h → 1.2 U/h"),
          QStringLiteral("餐前量限制值：15 U → 20 U"), QStringLiteral("最早的下载，无可比较"),
          QStringLiteral("第 %1 页 / 共 %2 页").arg(visitsPage).arg(pages)})
        QVERIFY2(visits.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + visits));
    // The record tables follow it.
    QVERIFY(!ReportRun::pageText(pdf, visitsPage + 1).contains(QStringLiteral("就诊对比")));

    const QString picture = QDir(QStringLiteral(SCREENS_DIR)).filePath(QStringLiteral("report-visits"));
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    const ReportRun::Result rendered = ReportRun::tool(
        QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(visitsPage), QStringLiteral("-l"), QString::number(visitsPage),
                                     QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), pdf, picture});
    QCOMPARE(rendered.exitCode, 0);
}

void VisitsPageTest::logThatCannotBeReadIsSaid()
{
    SKIP_ON_TEST_SERVER();
    TestStore store;
    QString error;
    const QString code = VisitPumps::storeThreeVisits(lastVisit, &error);
    QVERIFY2(!code.isEmpty(), qPrintable(error));
    TestStore::readOnlyWithout(LogTables::downloads);
    PumpRecords data;
    const QString pdf = writtenReport(store, code, &data);
    QVERIFY(!pdf.isEmpty());
    QVERIFY(!data.downloadsUnread.isEmpty());
    const QString visits = ReportRun::pageText(pdf, visitsPage);
    QVERIFY2(visits.contains(QStringLiteral("无法读取下载记录")), qPrintable(visits));
}

QTEST_MAIN(VisitsPageTest)
#include "tst_visitspage.moc"
