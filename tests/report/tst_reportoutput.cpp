#include "logtables.h"
#include "exitcode.h"
#include "columnunits.h"
#include "csvtext.h"
#include "insightfigures.h"
#include "insighttexts.h"
#include "pageframe.h"
#include "pumprecords.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumprows.h"
#include "pumpstatements.h"
#include "pumpsummary.h"
#include "pumptables.h"
#include "reportcommand.h"
#include "reportdocument.h"
#include "reportpage.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QtTest>

#include <memory>

using ReportRun::pageCount;
using ReportRun::pageText;

namespace {

// The summary, the 概览 page and the calendar of the 14 days (one page) come before the record
// tables.
constexpr int pagesBeforeTables = 3;
// Counted from 1, as pageText() and the poppler tools count. It equals pagesBeforeTables because
// the calendar is the last page before the tables.
constexpr int calendarPage = 3;

// A name a spreadsheet and a PDF must both keep as it is.
const QString awkwardName = QStringLiteral("张\"小\",明, \"Li\"");

// Pages one record table takes: the row count divided by the rows per page, rounded up. One row
// more than a full page gives 2, and a table with no records still takes 1.
int detailPagesFor(int records)
{
    return std::max(1, (records + ReportPage::rowsPerPage - 1) / ReportPage::rowsPerPage);
}

// A date as the pump stores it.
QString storedDate(const QDate &date)
{
    // 2025-01-06 becomes 25年01月06日: two digits each, with the century dropped.
    return date.toString(QStringLiteral("yy年MM月dd日"));
}

// A word of a page with its vertical extent only. Both values grow downwards from the top edge of
// the page, so top is the smaller one.
struct Word {
    QString text;
    double top = 0;
    double bottom = 0;
};

// The words of one page with their heights in page units (tenths of a millimetre).
QList<Word> pageWords(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    const QString html = ReportRun::tool("pdftotext", {"-bbox", "-f", number, "-l", number, pdf, "-"}).out;
    const QRegularExpression pageSize(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
    const QRegularExpressionMatch size = pageSize.match(html);
    // Without a page size there is nothing to scale by. The caller has to check for an empty list,
    // or a test over the words would pass without looking at one.
    if (!size.hasMatch())
        return {};
    // pdftotext gives heights in points, the layout has its own unit; the ratio of the two page
    // heights converts them. On a page 842 points high, a word at 421 lands at half of
    // ReportPage::height.
    const double scale = ReportPage::height / size.captured(2).toDouble();
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.]+\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<Word> words;
    // The groups are yMin, yMax and the text, in that order, while Word takes the text first.
    for (const QRegularExpressionMatch &match : word.globalMatch(html))
        words << Word{match.captured(3), match.captured(1).toDouble() * scale, match.captured(2).toDouble() * scale};
    return words;
}

// The condition that picks one pump's rows. The code is put in as it is, so it must not contain a
// single quote.
QString where(const QString &bodyCode)
{
    return QStringLiteral("机身码='%1'").arg(bodyCode);
}

// The pump's first stored row, or an empty list when it has none. Meant for the tables that hold
// one row per pump.
QStringList storedRow(const TestStore &store, const QString &table, const QString &bodyCode)
{
    const QList<QStringList> rows = store.rows(table, where(bodyCode));
    return rows.isEmpty() ? QStringList() : rows.first();
}

// The columns in the order the program defines them, or an empty list for a name that is not among
// the pump tables.
QStringList columnsOf(const QString &table)
{
    for (const PumpTables::Table &definition : PumpTables::all())
        if (definition.name == table)
            return definition.columns;
    return {};
}

} // namespace

class ReportOutputTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void summaryReadsBack();
    void rangeOnEveryPage();
    void rangeBeyondTheRecordsIsCut();
    void fullestFirstPageStaysOnePage();
    void calendarReadsBack();
    void fontsEmbedded();
    void invalidDatesPrintedAsStored();
    void csvReadsBack();
    void newestRegistrationIsTheIdentity();
    void firstPageSectionsNameTheirSpan();
    void userNameOnOneLine();
    void implausibleMeasuresMarked_data();
    void implausibleMeasuresMarked();
    void readsOnly_data();
    void readsOnly();
    void createTables_data();
    void createTables();
    void failures_data();
    void failures();
    void helpAndVersion();

private:
    // A realistic pump saved the way a download saves it, with the awkward user name.
    QString storePump(int records, int seed = 1);

    // Declared before m_db so that it outlives it: members are destroyed in reverse order, and the
    // connection has to go before the store it was opened on.
    std::unique_ptr<TestStore> m_store;
    std::unique_ptr<PumpDatabase> m_db;
};

void ReportOutputTest::init()
{
    m_store = std::make_unique<TestStore>();
    m_db = std::make_unique<PumpDatabase>(TestStore::store());
    m_db->open();
}

// The reverse of init(). A test may have dropped m_db already; resetting it again does nothing.
void ReportOutputTest::cleanup()
{
    m_db.reset();
    m_store.reset();
}

QString ReportOutputTest::storePump(int records, int seed)
{
    const QString code = storeSamplePump(*m_db, seed, records);
    // An empty code means the save failed, so there is no registration to change.
    if (code.isEmpty())
        return code;
    // Replaces the sample's registration with the awkward name, a height of 0 and an empty age.
    // csvReadsBack() relies on those last two to show that a zero and an empty text are exported
    // as they are.
    m_db->exec(PumpStatements::updateRegistration(),
               {QStringLiteral("男"), QStringLiteral("0"), QStringLiteral(""), QStringLiteral("65"), awkwardName, code});
    return code;
}

void ReportOutputTest::pages_data()
{
    QTest::addColumn<int>("records");
    // The smallest report: each table still gets its page, which makes 3 + 4 * 1 = 7 pages.
    QTest::newRow("no records") << 0;
    QTest::newRow("10 records per table") << 10;
    QTest::newRow("1,000 records per table") << 1000;
    QTest::newRow("5,000 records per table") << 5000;
}

void ReportOutputTest::pages()
{
    QFETCH(int, records);
    const QString code = storePump(records);
    QVERIFY(!code.isEmpty());
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    const ReportRun::Result result = ReportRun::program({"--report", code, "--pdf", pdf});
    QCOMPARE(result.exitCode, 0);
    // Other messages on the error output are let through; only a text with 错误 fails the test.
    QVERIFY2(result.err.trimmed().isEmpty() || !result.err.contains("错误"), qPrintable(result.err));

    // The fixed pages plus the pages of the four record tables, which all hold the same number of
    // records.
    const int expected = pagesBeforeTables + 4 * detailPagesFor(records);
    QCOMPARE(pageCount(pdf), expected);

    const QString summary = pageText(pdf, 1);
    QVERIFY(summary.contains(QStringLiteral("第 1 页 / 共 %1 页").arg(expected)));
    // The remark must be there without records and absent with them, so both directions are
    // checked.
    QCOMPARE(summary.contains(QStringLiteral("无记录")), records == 0);
    QVERIFY(pageText(pdf, 2).contains(QStringLiteral("概览：")));
    // The summary, the 概览 and the 14 days' calendar are one page each: the first record table
    // begins after them and the others follow on the pages their row counts give.
    QVERIFY(pageText(pdf, 3).contains(QStringLiteral("日历")));
    // Walks through the tables by page number. A table that took one page too many or too few
    // would put the next one's heading on the wrong page.
    int page = pagesBeforeTables + 1;
    for (const QString &table : {PumpTables::bolusRecords, PumpTables::dailyTotalRecords, PumpTables::primingRecords,
                                 PumpTables::alarmRecords}) {
        const QString text = pageText(pdf, page);
        // A table's first page carries its name without the continuation mark; the mark belongs to
        // the pages after it.
        QVERIFY2(text.contains(table) && !text.contains(QStringLiteral("（续）")), qPrintable(table));
        if (detailPagesFor(records) > 1)
            QVERIFY(pageText(pdf, page + 1).contains(table + QStringLiteral("（续）")));
        page += detailPagesFor(records);
    }
    // The last page states its own number as the total, which ties the printed count to the one
    // pdfinfo gave.
    QVERIFY(pageText(pdf, expected).contains(QStringLiteral("第 %1 页 / 共 %1 页").arg(expected)));
}

void ReportOutputTest::summaryReadsBack()
{
    const QString code = storePump(40);
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    const QString text = pageText(pdf, 1);

    QVERIFY(text.contains(QStringLiteral("胰岛素泵数据报告")));
    QVERIFY(text.contains(QStringLiteral("使用者：%1").arg(awkwardName)));
    QVERIFY(text.contains(QStringLiteral("机身码：%1").arg(code)));
    // The expected texts come from the stored row, so the test follows whatever values the sample
    // pump has.
    const QStringList parameters = storedRow(*m_store, PumpTables::parameters, code);
    QVERIFY(text.contains(QStringLiteral("输注模式： %1").arg(parameters.at(ParameterColumn::InfuseMode))));
    // The pump's clock with its four-digit year, as every date the user reads.
    QVERIFY(text.contains(QStringLiteral("系统时间： 20%1").arg(parameters.at(ParameterColumn::SystemTime))));

    // Each period's row as stored, and the total of the rates in tenths, as a clinician adds them.
    const QStringList basal = storedRow(*m_store, PumpTables::basalRates, code);
    // Summed as whole tenths, because adding the decimals as floating point could drift. Rates of
    // 0.8 and 1.2 give 8 + 12 = 20, printed as 2.0.
    int tenths = 0;
    for (int period = 0; period < BasalColumn::periods; ++period) {
        const QString rate = basal.at(BasalColumn::FirstPeriod + period);
        tenths += qRound(rate.toDouble() * 10);
        // Period 0 with a rate of 0.8 must read "1 00-01 0.8": the number counts from 1, the hours
        // from 00, both hours with two digits.
        const QString row = QStringLiteral("%1 %2-%3 %4")
                                .arg(period + 1)
                                .arg(period, 2, 10, QLatin1Char('0'))
                                .arg(period + 1, 2, 10, QLatin1Char('0'))
                                .arg(rate);
        QVERIFY2(text.contains(row), qPrintable(row));
    }
    QVERIFY(text.contains(QStringLiteral("基础总量 %1.%2 U").arg(tenths / 10).arg(tenths % 10)));

    // Counts the stored alarms by their text. The map starts a new name at 0, so the first alarm
    // of a kind makes it 1.
    QMap<QString, int> alarms;
    for (const QStringList &alarm : m_store->rows(PumpTables::alarmRecords, where(code)))
        ++alarms[alarm.at(RecordColumn::Value)];
    // Guards the sample itself: with only one or two kinds of alarm the loop below would show
    // little.
    QVERIFY(alarms.size() > 2);
    for (auto it = alarms.cbegin(); it != alarms.cend(); ++it)
        QVERIFY2(text.contains(QStringLiteral("%1 %2 次").arg(it.key()).arg(it.value()).trimmed()), qPrintable(it.key()));
    QVERIFY(text.contains(QStringLiteral("无效日期 0 条")));
    QVERIFY(text.contains(QStringLiteral("打印时间 %1").arg(QDate::currentDate().toString("yyyy-MM-dd"))));
}

// Every year a pump can record, asked on the command line: the report holds the records' days
// only, not a century of empty pages, and its header says the range was cut.
void ReportOutputTest::rangeBeyondTheRecordsIsCut()
{
    const QString code = storePump(20);
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(*m_db, code, &data, &error), ReadResult::Found);
    const DayRange all = insightFigures(data, RangeChoice::All).range;
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    const ReportRun::Result result =
        ReportRun::program({"--report", code, "--pdf", pdf, "--since", "2000-01-01", "--until", "2099-12-31"});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    const QString header = QStringLiteral("范围：%1 至 %2（所选范围超出记录，按记录的日期截取）")
                               .arg(all.first.toString(Qt::ISODate), all.last.toString(Qt::ISODate));
    QVERIFY2(pageText(pdf, 1).contains(header), qPrintable(pageText(pdf, 1)));
    QCOMPARE(pageCount(pdf), reportPageCount(data, RangeRequest{RangeChoice::All}));
}

// The range given on the command line is printed on every page, and the 概览 page and page 1's
// split show the figures of those days, not of the default 14.
void ReportOutputTest::rangeOnEveryPage()
{
    const QString code = storePump(60);
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(*m_db, code, &data, &error), ReadResult::Found);
    const DayRange all = insightFigures(data, RangeChoice::All).range;
    QVERIFY(all.days() > 7);
    const RangeRequest chosen{RangeChoice::Custom, all.first.addDays(2), all.last.addDays(-3)};
    const InsightFigures figures = insightFigures(data, chosen);

    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    const ReportRun::Result result =
        ReportRun::program({"--report", code, "--pdf", pdf, "--since", chosen.from.toString(Qt::ISODate), "--until",
                            chosen.to.toString(Qt::ISODate)});
    QCOMPARE(result.exitCode, 0);
    const QString header = QStringLiteral("范围：%1 至 %2").arg(chosen.from.toString(Qt::ISODate), chosen.to.toString(Qt::ISODate));
    QCOMPARE(pageRangeText(figures.range), header);
    const int pages = pageCount(pdf);
    QCOMPARE(pages, reportPageCount(data, chosen));
    for (int page = 1; page <= pages; ++page)
        QVERIFY2(pageText(pdf, page).contains(header), qPrintable(QString::number(page)));

    const QString overview = pageText(pdf, 2);
    QVERIFY2(overview.contains(QStringLiteral("概览：%1").arg(InsightText::range(figures.range))), qPrintable(overview));
    QStringList expected = InsightText::split(figures.split) + InsightText::bolusTimes(figures.bolusTimes)
                           + InsightText::siteChanges(figures.siteChanges) + InsightText::coverage(figures.coverage);
    expected.removeAll(InsightText::bolusTimes(figures.bolusTimes).at(1)); // the windows go one per line
    for (int window = 0; window < mealWindows; ++window)
        expected << QStringLiteral("%1：%2 次").arg(mealWindowText(MealWindow(window))).arg(figures.bolusTimes.perWindow.at(window));
    expected << QStringLiteral("每公斤体重日剂量 ");
    for (const QString &line : expected)
        QVERIFY2(overview.contains(line), qPrintable(line));
    for (const char *unit : {"U", "次", "天", "U/kg/天", "每周报警次数（次）"})
        QVERIFY2(overview.contains(QString::fromUtf8(unit)), unit);
    QVERIFY(!figures.alarms.series.isEmpty());
    const AlarmSeries &mostFrequent = figures.alarms.series.first();
    QVERIFY2(overview.contains(QStringLiteral("%1 ").arg(mostFrequent.name)) && overview.contains(QString::number(mostFrequent.total)),
             qPrintable(overview));

    const QString first = pageText(pdf, 1);
    QVERIFY2(first.contains(QStringLiteral("日均总量： %1").arg(InsightText::units(*figures.split.meanTotal()))), qPrintable(first));
}

// Page 1 with everything it can hold: more alarm kinds than it lists, long names, invalid dates,
// a day whose boluses exceed its total and a dose that is not a number. Nothing of the body
// reaches below its bottom, and the 概览 page still begins on page 2.
void ReportOutputTest::fullestFirstPageStaysOnePage()
{
    const QString code = storePump(30);
    const QString longName = QStringLiteral("欧阳").append(QString(60, QChar(0x8BFA))) + QStringLiteral("\n第二行");
    QVERIFY(m_db->exec(PumpStatements::updateRegistration(),
                       {QStringLiteral("男"), QStringLiteral("0"), QStringLiteral("175"), QStringLiteral("65"), longName, code}));
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(*m_db, code, &data, &error), ReadResult::Found);
    const QDate newest = insightFigures(data, RangeRequest{}).range.last;
    QVERIFY(newest.isValid());
    int number = 100;
    const auto add = [&](const QString &table, const QString &date, const QString &time, const QString &value) {
        return PumpRows::add(*m_db, table, {code, ++number, date, time, value});
    };
    for (int kind = 0; kind < 2 * PumpSummary::listedAlarms; ++kind)
        QVERIFY(add(PumpTables::alarmRecords, storedDate(newest), QStringLiteral("10时00分"),
                    QStringLiteral("很长很长的报警名称第%1种：输注管路阻塞请立即检查").arg(kind)));
    for (const QString &table : {PumpTables::bolusRecords, PumpTables::dailyTotalRecords, PumpTables::primingRecords,
                                 PumpTables::alarmRecords})
        QVERIFY(add(table, QStringLiteral("1a年05月23日"), QStringLiteral("2f时30分"), QStringLiteral("1.0")));
    QVERIFY(add(PumpTables::bolusRecords, storedDate(newest), QStringLiteral("12时00分"), QStringLiteral("99.0")));
    QVERIFY(add(PumpTables::bolusRecords, storedDate(newest), QStringLiteral("13时00分"), QStringLiteral("abc")));

    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    const QString first = pageText(pdf, 1);
    for (const QString &part : {QStringLiteral("无效日期 4 条"), QStringLiteral("其他"), QStringLiteral("欧阳"),
                                QStringLiteral("基础量与大剂量（所选范围）"), QStringLiteral("每公斤体重："),
                                QStringLiteral("天大剂量之和超过日总量"), QStringLiteral("第 1 页")})
        QVERIFY2(first.contains(part), qPrintable(part));
    QVERIFY(pageText(pdf, 2).contains(QStringLiteral("概览：")));
    QVERIFY(!pageText(pdf, 2).contains(QStringLiteral("基础量与大剂量（所选范围）")));

    // Below the body only the footer's words, and they lie under its rule.
    const QList<Word> words = pageWords(pdf, 1);
    QVERIFY(!words.isEmpty());
    QStringList footer;
    for (const Word &word : words) {
        if (word.bottom <= ReportPage::bodyBottom)
            continue;
        QVERIFY2(word.top >= ReportPage::footerTop, qPrintable(word.text));
        footer << word.text;
    }
    QVERIFY2(footer.join(' ').contains(QStringLiteral("第 1 页")), qPrintable(footer.join(' ')));
}

void ReportOutputTest::calendarReadsBack()
{
    // 14 days ending at the newest total, 2025-01-06, a Monday: three weeks, the first and the
    // last cut by the range.
    const QString code = QStringLiteral("20250106001");
    // Written directly instead of with storePump(), as the calendar needs known dates. The
    // parameters row is what makes the pump known to the report.
    QVERIFY(PumpRows::add(*m_db, PumpTables::parameters, PumpRows::parameters(code, QStringLiteral("p"))));
    // Each row serves one of the expected texts. On 01-06 two boluses of 6.0 make 12.0, more than
    // the total of 10.0; 12-30 to 01-03 is a gap of 4 days; the alarm of 12-20 lies before the
    // range, which starts on 12-24.
    const QList<std::pair<QString, QVariantList>> rows{
        {PumpTables::dailyTotalRecords, {code, 1, "25年01月05日", "23时59分", "30.0"}},
        {PumpTables::dailyTotalRecords, {code, 2, "25年01月06日", "23时59分", "10.0"}},
        {PumpTables::bolusRecords, {code, 1, "25年01月06日", "08时00分", "6.0"}},
        {PumpTables::bolusRecords, {code, 2, "25年01月06日", "12时00分", "6.0"}},
        {PumpTables::primingRecords, {code, 1, "24年12月30日", "08时00分", "5.0"}},
        {PumpTables::primingRecords, {code, 2, "25年01月03日", "09时00分", "5.0"}},
        {PumpTables::alarmRecords, {code, 1, "25年01月04日", "03时00分", "低电量报警"}},
        {PumpTables::alarmRecords, {code, 2, "24年12月20日", "03时00分", "堵塞报警"}},
    };
    for (const auto &[table, row] : rows)
        QVERIFY2(PumpRows::add(*m_db, table, row), qPrintable(table));
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    // The fixed pages and one page for each record table, as no table has more than two rows.
    QCOMPARE(pageCount(pdf), pagesBeforeTables + 4);

    // A figure may go on over a second line of its cell.
    const QString text = pageText(pdf, calendarPage).simplified();
    // 12-24 and 12-31 are the Tuesdays that open the range and the new year's week; 01-05 and
    // 01-06 are the last two days. The single alarm counted is the one of 01-04.
    const QStringList expected{
        "日历",
        "范围：2024-12-24 至 2025-01-06（14 天）",
        "一 二 三 四 五 六 日",
        "12-24", "12-31", "01-05", "01-06",
        "总量 30.0 U",
        "总量 10.0 U",
        "大剂量 2 次",
        "大剂量超过总量",
        "报警 1 次",
        "换管",
        "换管间隔超过 3 天", // 12-30 to 01-03 is 4 days
    };
    for (const QString &line : expected)
        QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" not in:\n") + text));
    // Outside the range nothing is printed: the alarm of 12-20 is not counted.
    QVERIFY2(!text.contains(QStringLiteral("12-20")) && !text.contains(QStringLiteral("12-23")), qPrintable(text));
    QVERIFY(pageText(pdf, pagesBeforeTables + 1).contains(PumpTables::bolusRecords));

    // A picture of the page, for a look.
    const QString picture = QDir(QStringLiteral(SCREENS_DIR)).filePath(QStringLiteral("report-calendar"));
    QDir().mkpath(QStringLiteral(SCREENS_DIR));
    // At 80 dpi. With -singlefile the tool adds only the extension to the name, no page number.
    QCOMPARE(ReportRun::tool("pdftoppm", {"-png", "-r", "80", "-f", "3", "-l", "3", "-singlefile", pdf, picture}).exitCode, 0);
}

void ReportOutputTest::fontsEmbedded()
{
    const QString code = storePump(10);
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    // The first two lines are the column heads and the rule under them.
    const QStringList lines = ReportRun::tool("pdffonts", {pdf}).out.split('\n', Qt::SkipEmptyParts).mid(2);
    QVERIFY(!lines.isEmpty());
    for (const QString &line : lines) {
        // name, type words, encoding, then emb sub uni: the emb column is the third from the object id.
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        // Counted from the end because a font type can be one word or several. The object id takes
        // the last two columns, before it stand uni and sub, so emb is the fifth from the end.
        QVERIFY2(columns.size() >= 6 && columns.at(columns.size() - 5) == "yes", qPrintable(line));
    }
}

void ReportOutputTest::invalidDatesPrintedAsStored()
{
    const QString code = storePump(5);
    // The date can't be read here. The number 6 follows the sample's 5 records.
    QVERIFY(PumpRows::add(*m_db, PumpTables::dailyTotalRecords,
                          {code, 6, QStringLiteral("1a年05月23日"), QStringLiteral("14时30分"), QStringLiteral("88")}));
    // Here the date is good and only the time is unreadable, yet the row counts as invalid too:
    // page 1 must say 2.
    QVERIFY(PumpRows::add(*m_db, PumpTables::alarmRecords,
                          {code, 6, QStringLiteral("12年05月23日"), QStringLiteral("2f时30分"), QStringLiteral("系统错误")}));
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    QVERIFY(pageText(pdf, 1).contains(QStringLiteral("无效日期 2 条")));
    // The date is printed exactly as stored, while the value 88 gains its decimal and reads 88.0.
    // With 6 rows each table fits on one page, so the daily totals are the second table page and
    // the alarms the fourth.
    QVERIFY(pageText(pdf, pagesBeforeTables + 2).contains(QStringLiteral("6 1a年05月23日 14时30分 88.0")));
    QVERIFY(pageText(pdf, pagesBeforeTables + 4).contains(QStringLiteral("6 12年05月23日 2f时30分 系统错误")));
}

void ReportOutputTest::csvReadsBack()
{
    const QString code = storePump(10);
    // A zero, leading zeros and empty texts must come out as stored, not as numbers.
    QVERIFY(PumpRows::add(*m_db, PumpTables::bolusRecords,
                          {code, 11, QStringLiteral("12年05月23日"), QStringLiteral("14时30分"), QStringLiteral("0")}));
    // No date, no time, and a value that would become 7 if it were taken for a number.
    QVERIFY(PumpRows::add(*m_db, PumpTables::bolusRecords, {code, 12, QStringLiteral(""), QStringLiteral(""), QStringLiteral("007")}));
    const QString folder = m_store->path(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    const ReportRun::Result result = ReportRun::program({"--report", code, "--csv", folder});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));

    for (const PumpTables::Table &table : PumpTables::all()) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1_%2.csv").arg(code, table.name)));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        // The three bytes of the UTF-8 byte order mark, which spreadsheets use to recognise the
        // encoding. They are cut off before the text is read, or they would stick to the first
        // heading.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = ReportRun::csvRows(QString::fromUtf8(bytes.mid(3)));
        QVERIFY(!rows.isEmpty());
        // The record tables are told apart by their number of columns; only they get the added
        // date and moment columns.
        const bool records = table.columns.size() == RecordColumn::Count;
        QStringList head = ColumnUnits::headings(table.name, table.columns);
        if (records)
            head << CsvText::dateColumn << CsvText::momentColumn;
        QCOMPARE(rows.first(), head);
        QList<QStringList> stored = m_store->rows(table.name, where(code));
        // An empty table would make the comparison below hold without proving anything.
        QVERIFY(!stored.isEmpty());
        QList<QStringList> read = rows.mid(1);
        if (records) {
            // Listed by date and time: the moments never go back, and the undated come last.
            QStringList moments;
            // After the stored columns comes the date at index Count and then the moment at Count
            // + 1.
            for (const QStringList &row : read)
                moments << row.at(RecordColumn::Count + 1);
            // The first row without a moment splits the list: before it the moments must be in
            // order, from it on they must all be empty. If each row has a moment, this is the end
            // and the second check holds on its own.
            const auto undated = std::find(moments.cbegin(), moments.cend(), QString());
            QVERIFY(std::is_sorted(moments.cbegin(), undated));
            QVERIFY(std::all_of(undated, moments.cend(), [](const QString &moment) { return moment.isEmpty(); }));
            // Removes the two added columns, so the rest can be compared with the stored rows.
            for (QStringList &row : read)
                row = row.mid(0, RecordColumn::Count);
            // The file is ordered by time, the store by its own order. Both are sorted the same
            // way, so only the contents count.
            std::sort(read.begin(), read.end());
            std::sort(stored.begin(), stored.end());
        }
        QCOMPARE(read, stored);
    }
    // The heads above were compared with the output of this same function, so one heading is
    // checked against a fixed text too.
    QCOMPARE(ColumnUnits::headings(PumpTables::dailyTotalRecords, {"机身码", "序号", "日期", "时间", "日总量"}).last(),
             QStringLiteral("日总量（U）"));
    const QString registration = QDir(folder).filePath(QStringLiteral("%1_%2.csv").arg(code, PumpTables::registration));
    QFile file(registration);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Row 0 holds the headings, so the registration is row 1.
    const QStringList row = ReportRun::csvRows(QString::fromUtf8(file.readAll().mid(3))).at(1);
    QCOMPARE(row.at(RegistrationColumn::UserName), awkwardName);
    // The height of 0 and the empty age that storePump() set: a zero must not turn into an empty
    // field, nor an empty one into a zero.
    QCOMPARE(row.at(RegistrationColumn::Height), QStringLiteral("0"));
    QCOMPARE(row.at(RegistrationColumn::Age), QString());
}

void ReportOutputTest::newestRegistrationIsTheIdentity()
{
    // Two registration rows, as files of older versions or of two workstations hold: the
    // first stored is the older download.
    const QString code = storePump(3);
    // Turns the saved registration into the older one. No condition is needed, as the store holds
    // a single pump.
    QVERIFY(m_db->exec(QStringLiteral("update 仪器登记 set 下载时间='2024-01-01 08:00', 使用者='旧名', 体重='50'")));
    // Added second but dated later, so the download time and the order of storage both point to
    // this row as the newest.
    QVERIFY(PumpRows::add(*m_db, PumpTables::registration,
                          {code, QStringLiteral("女"), QStringLiteral("160"), QStringLiteral("40"), QStringLiteral("55"),
                           QStringLiteral("2025-06-01 10:00"), QStringLiteral("新名")}));
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    const QString text = pageText(pdf, 1);
    // The older name must be gone from page 1, not merely come after the new one.
    QVERIFY2(text.contains(QStringLiteral("使用者：新名")) && !text.contains(QStringLiteral("旧名")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("体重： 55千克")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("下载时间： 2025-06-01 10:00")));

    const QString folder = m_store->path(QStringLiteral("export"));
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(ReportRun::program({"--report", code, "--csv", folder}).exitCode, 0);
    QFile file(QDir(folder).filePath(QStringLiteral("%1_%2.csv").arg(code, PumpTables::registration)));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = ReportRun::csvRows(QString::fromUtf8(file.readAll().mid(3)));
    // The headings and both registrations: the export keeps the older row, although the report
    // shows only the newest.
    QCOMPARE(rows.size(), 3);
    // The newest registration comes first, whatever the order of storage.
    QCOMPARE(rows.at(1).at(RegistrationColumn::UserName), QStringLiteral("新名"));
}

// Page 1's header names the chosen range; the sections over every stored record say so, and the
// range's own split is named as the range's.
void ReportOutputTest::firstPageSectionsNameTheirSpan()
{
    const QString code = storePump(30);
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf, "--since", "2012-01-01", "--until", "2012-01-02"})
                 .exitCode,
             0);
    const QString text = pageText(pdf, 1);
    QVERIFY2(text.contains(QStringLiteral("范围：2012-01-01 至 2012-01-02")), qPrintable(text));
    for (const QString &heading : {QStringLiteral("日输注总量（U）（全部记录，不限报告范围）"),
                                   QStringLiteral("大剂量与排气（全部记录，不限报告范围）"),
                                   QStringLiteral("报警统计（全部记录，不限报告范围）"),
                                   QStringLiteral("基础量与大剂量（所选范围）")})
        QVERIFY2(text.contains(heading), qPrintable(heading + QStringLiteral(" not in:\n") + text));
}

// A name stored with line breaks (by an older version) prints on one line, as in the header.
void ReportOutputTest::userNameOnOneLine()
{
    const QString code = storePump(5);
    QVERIFY(m_db->exec(PumpStatements::updateRegistration(),
                       {QStringLiteral("男"), QStringLiteral("170"), QStringLiteral("40"), QStringLiteral("60"),
                        QStringLiteral("张\n三\r\n丰"), code}));
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    const QString text = pageText(pdf, 1);
    QVERIFY2(text.contains(QStringLiteral("使用者： 张 三 丰 机身码：")), qPrintable(text));
}

// A stored age, height or weight the registration would refuse is printed as stored, marked,
// and used for no figure; the dose per kilogram then says why it is missing.
void ReportOutputTest::implausibleMeasuresMarked_data()
{
    QTest::addColumn<QString>("age");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");

    const QString noDose = QStringLiteral("每公斤体重： 体重不在 1–300 千克内");
    QTest::newRow("plausible") << "40" << "175" << "65"
                               << QStringList{"年龄： 40岁", "身高： 175厘米", "体重： 65千克", " U/kg/天"}
                               << QStringList{"未采用", "千克内"};
    QTest::newRow("negative weight") << "40" << "175" << "-60"
                                     << QStringList{"体重： -60（不在 1–300千克 之内，未采用）", noDose}
                                     << QStringList{"-60千克", "U/kg/天"};
    QTest::newRow("letters for a weight") << "40" << "175" << "abc"
                                          << QStringList{"体重： abc（不在 1–300千克 之内，未采用）", noDose}
                                          << QStringList{"abc千克"};
    QTest::newRow("half a kilogram") << "40" << "175" << "0.5" << QStringList{noDose} << QStringList{"U/kg/天"};
    QTest::newRow("500 kg") << "40" << "175" << "500" << QStringList{noDose} << QStringList{"U/kg/天"};
    QTest::newRow("age and height out of bounds") << "200" << "2" << "65"
                                                  << QStringList{"年龄： 200（不在 0–150岁 之内，未采用）",
                                                                 "身高： 2（不在 30–250厘米 之内，未采用）", " U/kg/天"}
                                                  << QStringList{"200岁", "2厘米"};
    QTest::newRow("no weight") << "" << "" << "" << QStringList{"每公斤体重： 未登记体重"} << QStringList{"未采用"};
}

void ReportOutputTest::implausibleMeasuresMarked()
{
    QFETCH(QString, age);
    QFETCH(QString, height);
    QFETCH(QString, weight);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    const QString code = storePump(30);
    QVERIFY(m_db->exec(PumpStatements::updateRegistration(),
                       {QStringLiteral("男"), height, age, weight, QStringLiteral("张三"), code}));
    const QString pdf = m_store->path(QStringLiteral("report.pdf"));
    QCOMPARE(ReportRun::program({"--report", code, "--pdf", pdf}).exitCode, 0);
    const QString text = pageText(pdf, 1);
    for (const QString &expected : printed)
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    for (const QString &unexpected : notPrinted)
        QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + QStringLiteral(" in:\n") + text));
}

void ReportOutputTest::readsOnly_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QString>("output"); // --pdf or --csv
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on the error output, or on page 1
    // The message must name a table that is not there, since an empty file opens as a database
    // without tables.
    QTest::newRow("zero-byte file") << "zero bytes" << "--pdf" << ExitCode::unusableDatabase << "仪器参数";
    QTest::newRow("zero-byte file, CSV") << "zero bytes" << "--csv" << ExitCode::unusableDatabase << "仪器参数";
    QTest::newRow("a pump table missing") << "no basal table" << "--pdf" << ExitCode::unusableDatabase
                                          << "仪器参数24时段基础率";
    // A report needs no log tables, so their absence must neither stop it nor lead to their being
    // made.
    QTest::newRow("no log tables") << "no log tables" << "--pdf" << ExitCode::done << "使用者：";
    QTest::newRow("no log tables, CSV") << "no log tables" << "--csv" << ExitCode::done << "";
    QTest::newRow("columns in another order") << "reordered" << "--pdf" << ExitCode::done
                                              << QStringLiteral("使用者：%1").arg(awkwardName);
}

void ReportOutputTest::readsOnly()
{
    // The test changes the database file and compares its bytes, which only a database kept in a
    // file allows.
    SKIP_ON_TEST_SERVER();
    QFETCH(QString, setUp);
    QFETCH(QString, output);
    const QString code = storePump(3);
    // Read now, while the columns still have the order the index constants assume; the last check
    // uses this row after they have been reversed.
    const QStringList parameters = storedRow(*m_store, PumpTables::parameters, code);
    // Both the test's connection and the shared one must be gone before the file is changed from
    // outside, or they would still hold the old state.
    m_db.reset();
    TestStore::forgetConnection();
    const QString file = PumpDatabase::fileName;
    if (setUp == "zero bytes")
        QVERIFY(QFile::resize(file, 0));
    if (setUp == "no basal table")
        QVERIFY(TestStore::run(file, QStringLiteral("drop table 仪器参数24时段基础率")));
    if (setUp == "no log tables") {
        QVERIFY(TestStore::run(file, QStringLiteral("drop table 操作日志")));
        QVERIFY(TestStore::run(file, QStringLiteral("drop table 下载记录")));
    }
    if (setUp == "reordered") {
        // The same tables with their columns the other way round.
        for (const QString &table : {PumpTables::parameters, PumpTables::registration}) {
            QStringList reversed = columnsOf(table);
            std::reverse(reversed.begin(), reversed.end());
            // The copy takes the rows along with the columns reversed, and then takes the place
            // and the name of the original.
            QVERIFY(TestStore::run(file, QStringLiteral("create table t2 as select %1 from %2").arg(reversed.join(','), table)));
            QVERIFY(TestStore::run(file, QStringLiteral("drop table %1").arg(table)));
            QVERIFY(TestStore::run(file, QStringLiteral("alter table t2 rename to %1").arg(table)));
        }
    }
    QFile db(file);
    QVERIFY(db.open(QIODevice::ReadOnly));
    // Taken after the preparation above, so it is the state the program finds.
    const QByteArray before = db.readAll();
    db.close();
    // The empty file has no tables to count, so the count is skipped both here and after the run.
    const int tablesBefore = setUp == "zero bytes" ? 0 : m_store->tableCount();

    QVERIFY(QDir().mkpath(QStringLiteral("export")));
    // Relative names: the program runs in this same directory.
    const QString target = output == "--pdf" ? QStringLiteral("r.pdf") : QStringLiteral("export");
    const ReportRun::Result result = ReportRun::program({"--report", code, output, target});
    QTEST(result.exitCode, "exitCode");
    QFETCH(QString, said);
    // A refused run must say why on the error output. A successful one is checked by page 1 of its
    // PDF, and the CSV rows by the exit code alone.
    if (result.exitCode != ExitCode::done)
        QVERIFY2(result.err.contains(said), qPrintable(result.err));
    else if (output == "--pdf")
        QVERIFY2(pageText(target, 1).contains(said), qPrintable(pageText(target, 1)));

    QVERIFY(db.open(QIODevice::ReadOnly));
    // Byte for byte the same: a report may not write anything to the database, not even a missing
    // table.
    QCOMPARE(db.readAll(), before);
    if (setUp != "zero bytes")
        QCOMPARE(m_store->tableCount(), tablesBefore);
    // In the reversed table this value stands at another position, so it is printed correctly only
    // if columns are found by name.
    if (setUp == "reordered")
        QVERIFY(pageText(target, 1).contains(QStringLiteral("输注模式： %1").arg(parameters.at(ParameterColumn::InfuseMode))));
}

void ReportOutputTest::createTables_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    // Without a db.mdb here the default is the user's data folder: the file is named.
    QTest::newRow("no file yet") << "no file" << QStringList{"--create-tables", "--database", "sqlite:db.mdb"}
                                 << ExitCode::done << "数据表已就绪";
    QTest::newRow("a zero-byte file") << "zero bytes" << QStringList{"--create-tables"} << ExitCode::done
                                      << "数据表已就绪";
    QTest::newRow("tables there: kept with their rows") << "" << QStringList{"--create-tables"} << ExitCode::done
                                                       << "数据表已就绪";
    // The option stands alone; together with a report it is a usage error, and the message has to
    // name it.
    QTest::newRow("not with a report") << "" << QStringList{"--create-tables", "--report", "1", "--pdf", "r.pdf"}
                                       << ExitCode::usage << "--create-tables";
}

void ReportOutputTest::createTables()
{
    // The rows remove or empty the database file, which has no counterpart on a server.
    SKIP_ON_TEST_SERVER();
    QFETCH(QString, setUp);
    QFETCH(QStringList, arguments);
    const QString code = storePump(3);
    // Lets go of the file before it is removed or emptied below.
    m_db.reset();
    TestStore::forgetConnection();
    if (setUp == "no file")
        QVERIFY(QFile::remove(PumpDatabase::fileName));
    if (setUp == "zero bytes")
        QVERIFY(QFile::resize(PumpDatabase::fileName, 0));

    const ReportRun::Result result = ReportRun::program(arguments);
    QTEST(result.exitCode, "exitCode");
    QFETCH(QString, said);
    // Success is reported on one stream and the usage error on the other, so both are searched.
    QVERIFY2((result.out + result.err).contains(said), qPrintable(result.out + result.err));
    // The seven pump tables, the two logs and the recycle bin.
    QCOMPARE(m_store->tableCount(), PumpTables::all().size() + LogTables::all().size());
    // Only where the file was left alone can the pump still be there; creating the tables must not
    // replace those with rows in them.
    if (setUp.isEmpty())
        QCOMPARE(m_store->count(PumpTables::parameters, where(code)), 1);
}

void ReportOutputTest::failures_data()
{
    QTest::addColumn<QString>("setUp"); // what is wrong
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    // Stands in for the pump's body code, which is known only once failures() has saved the pump.
    const QString known = QStringLiteral("KNOWN");
    QTest::newRow("unknown body code") << "" << QStringList{"--report", "99999999999", "--pdf", "r.pdf"}
                                       << ExitCode::unknownPump << "没有机身码为“99999999999”";
    QTest::newRow("folder of the PDF missing") << "" << QStringList{"--report", known, "--pdf", "missing/r.pdf"}
                                               << ExitCode::unwritable << "无法写入文件";
    QTest::newRow("CSV folder missing") << "" << QStringList{"--report", known, "--csv", "missing"}
                                        << ExitCode::unwritable << "不存在";
    // Without --overwrite an existing file is refused; the test also checks that its contents are
    // unchanged.
    QTest::newRow("PDF exists") << "existing pdf" << QStringList{"--report", known, "--pdf", "r.pdf"}
                                << ExitCode::unwritable << "文件已存在";
    QTest::newRow("CSV file exists") << "existing csv" << QStringList{"--report", known, "--csv", "."}
                                     << ExitCode::unwritable << "文件已存在";
    QTest::newRow("database file missing") << "no database" << QStringList{"--report", known, "--pdf", "r.pdf"}
                                           << ExitCode::unusableDatabase << "找不到数据库文件";
    QTest::newRow("database file not a database")
        << "garbage database" << QStringList{"--report", known, "--pdf", "r.pdf"} << ExitCode::unusableDatabase
        << "无法打开数据库文件";
    // Exactly one kind of output has to be named: two are a usage error, and so is none in the row
    // below.
    QTest::newRow("both outputs") << "" << QStringList{"--report", known, "--pdf", "r.pdf", "--csv", "."}
                                  << ExitCode::usage << "用法";
    QTest::newRow("no output") << "" << QStringList{"--report", known} << ExitCode::usage << "用法";
    QTest::newRow("CSV and workbook") << "" << QStringList{"--report", known, "--csv", ".", "--xlsx", "t.xlsx"}
                                      << ExitCode::usage << "--xlsx";
    QTest::newRow("folder of the workbook missing") << "" << QStringList{"--report", known, "--xlsx", "missing/t.xlsx"}
                                                    << ExitCode::unwritable << "不存在";
    QTest::newRow("workbook exists") << "existing xlsx" << QStringList{"--report", known, "--xlsx", "t.xlsx"}
                                     << ExitCode::unwritable << "文件已存在";
    // Replacing it fails only once the whole workbook is written: the half-done file must go.
    QTest::newRow("workbook's name taken by a folder")
        << "folder xlsx" << QStringList{"--report", known, "--xlsx", "t.xlsx", "--overwrite"} << ExitCode::unwritable
        << "无法写入文件";
    // A misspelt option must be named in the message instead of being passed over.
    QTest::newRow("unknown option") << "" << QStringList{"--reprot", known} << ExitCode::usage << "reprot";
    QTest::newRow("range reversed") << "" << QStringList{"--report", known, "--pdf", "r.pdf", "--since", "2025-01-31",
                                                         "--until", "2025-01-01"}
                                    << ExitCode::usage << "--since 的日期 2025-01-31 晚于 --until 的日期 2025-01-01";
    // 30 February has the right form but is no day.
    QTest::newRow("no such day") << "" << QStringList{"--report", known, "--pdf", "r.pdf", "--until", "2025-02-30"}
                                 << ExitCode::usage << "--until 的日期“2025-02-30”无效";
    // A range does not go with the CSV files, so it is refused rather than silently ignored.
    QTest::newRow("range with the CSV files") << "" << QStringList{"--report", known, "--csv", ".", "--since", "2025-01-01"}
                                              << ExitCode::usage << "用法";
}

void ReportOutputTest::failures()
{
    QFETCH(QString, setUp);
    QFETCH(QStringList, arguments);
    const QString code = storePump(3);
    // Puts the real body code into the arguments; rows without the marker stay as they are.
    arguments.replaceInStrings(QStringLiteral("KNOWN"), code);
    const QByteArray kept("kept");
    // The name of the file that must survive the run, empty when the row has none. For the CSV
    // case only one of the export's files is put there: a single clash has to be enough to refuse.
    const QString keptFile = setUp == "existing pdf"    ? QStringLiteral("r.pdf")
                             : setUp == "existing csv"  ? QStringLiteral("%1_%2.csv").arg(code, PumpTables::alarmRecords)
                             : setUp == "existing xlsx" ? QStringLiteral("t.xlsx")
                                                        : QString();
    if (setUp == "folder xlsx")
        QVERIFY(QDir().mkdir(QStringLiteral("t.xlsx")));
    if (!keptFile.isEmpty()) {
        QFile file(keptFile);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
    }
    // The connections go first, then the file. The garbage case removes it as well and writes its
    // own in the next step.
    if (setUp == "no database" || setUp == "garbage database") {
        m_db.reset();
        TestStore::forgetConnection();
        QVERIFY(QFile::remove(PumpDatabase::fileName));
    }
    if (setUp == "garbage database") {
        QFile file(PumpDatabase::fileName);
        // A block of 4096 equal bytes has no database header, so the file exists but can't be
        // opened as a database.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(QByteArray(4096, 'x')) == 4096);
    }

    const ReportRun::Result result = ReportRun::program(arguments);
    QTEST(result.exitCode, "exitCode");
    QFETCH(QString, message);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    if (!keptFile.isEmpty()) {
        QFile file(keptFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file that was there before still has its old contents: refused, not emptied or half
        // replaced.
        QCOMPARE(file.readAll(), kept);
    } else {
        // Where no file was put there, a failed run must not leave a PDF behind.
        QVERIFY(!QFile::exists("r.pdf"));
    }
    // Looks for a temporary file beside the workbook. Its name starts with a dot, so it is listed
    // only with the Hidden filter.
    const QStringList leftOver = QDir().entryList({QStringLiteral(".t.xlsx*")}, QDir::Files | QDir::Hidden);
    QVERIFY2(leftOver.isEmpty(), qPrintable(leftOver.join(' ')));
    // Opening a missing SQLite file normally creates it, so this makes sure that a refused report
    // did not leave an empty database.
    if (setUp == "no database")
        QVERIFY(!QFile::exists(PumpDatabase::fileName));
}

void ReportOutputTest::helpAndVersion()
{
    // Both calls need no pump and no report: they print to standard output and end with exit code
    // 0.
    const ReportRun::Result help = ReportRun::program({"--help"});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains("--report <机身码>") && help.out.contains("--pdf <文件>") && help.out.contains("--csv <文件夹>")
            && help.out.contains("--xlsx <文件>"));
    const ReportRun::Result version = ReportRun::program({"--version"});
    QCOMPARE(version.exitCode, 0);
    QVERIFY(version.out.contains(QStringLiteral("2.01")));
}

// The test process shows no window of its own; the reports are made by the program it starts. That
// is why an application object without a GUI is enough.
QTEST_GUILESS_MAIN(ReportOutputTest)
#include "tst_reportoutput.moc"
