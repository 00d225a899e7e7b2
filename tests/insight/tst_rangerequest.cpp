#include "rangerequest.h"

#include <QtTest>

#include <optional>

namespace {

// A typed text, or nothing when the option is not given ("-").
std::optional<QString> typed(const QString &text)
{
    // An option left out and an option given empty differ: the first leaves its end open, the
    // second is refused as an invalid date.
    return text == QLatin1String("-") ? std::nullopt : std::optional<QString>(text);
}

QDate day(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

// "first..last", and " cut" when a longer range was cut to the records' days.
QString describe(const DayRange &days)
{
    if (days.isEmpty())
        return QStringLiteral("empty");
    return QStringLiteral("%1..%2%3")
        .arg(days.first.toString(Qt::ISODate), days.last.toString(Qt::ISODate),
             days.cutToRecords ? QStringLiteral(" cut") : QString());
}

// A pump whose records run from 2024-12-20 to 2025-02-10, its newest daily total on 2025-02-08.
const RangeAnchors anchors{day("2024-12-20"), day("2025-02-10"), day("2025-02-08")};

} // namespace

class RangeRequestTest : public QObject
{
    Q_OBJECT
private slots:
    void commandLineRange_data();
    void commandLineRange();
};

// What the texts given to --since and --until resolve to for one pump, or the start of the
// message that refuses them.
void RangeRequestTest::commandLineRange_data()
{
    QTest::addColumn<QString>("since");
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("expected");

    QTest::newRow("neither: the last 14 days") << "-" << "-" << "2025-01-26..2025-02-08";
    QTest::newRow("both") << "2025-01-01" << "2025-01-31" << "2025-01-01..2025-01-31";
    QTest::newRow("one day") << "2025-01-05" << "2025-01-05" << "2025-01-05..2025-01-05";
    QTest::newRow("across a year") << "2024-12-25" << "2025-01-03" << "2024-12-25..2025-01-03";
    QTest::newRow("blanks around") << " 2025-01-01 " << "2025-01-31\n" << "2025-01-01..2025-01-31";
    QTest::newRow("since only: to the last record") << "2025-02-01" << "-" << "2025-02-01..2025-02-10";
    QTest::newRow("until only: from the first record") << "-" << "2025-01-02" << "2024-12-20..2025-01-02";
    // Blank pages before the first record and after the last are left out, and the header says so.
    QTest::newRow("reaching past the records") << "2024-01-01" << "2026-01-01" << "2024-12-20..2025-02-10 cut";
    QTest::newRow("starting before the records") << "2024-12-01" << "2025-01-10" << "2024-12-20..2025-01-10 cut";
    QTest::newRow("every year a pump can record") << "2000-01-01" << "2099-12-31" << "2024-12-20..2025-02-10 cut";
    QTest::newRow("no record in the days asked") << "2023-01-01" << "2023-01-31" << "2023-01-01..2023-01-31";
    QTest::newRow("a year before Christ") << "-2025-01-01" << "-" << "refused: --since 的日期“-2025-01-01”不在泵能记录的年份内";
    QTest::newRow("the first year there is") << "0001-01-01" << "9999-12-31" << "refused: --since 的日期“0001-01-01”不在";
    QTest::newRow("a year no pump reaches") << "2025-01-01" << "9999-12-31" << "refused: --until 的日期“9999-12-31”不在";
    QTest::newRow("the year before pumps") << "1999-12-31" << "-" << "refused: --since 的日期“1999-12-31”不在";
    QTest::newRow("reversed") << "2025-01-31" << "2025-01-01" << "refused: --since 的日期 2025-01-31 晚于 --until";
    QTest::newRow("no such day") << "2025-02-30" << "-" << "refused: --since 的日期“2025-02-30”无效";
    QTest::newRow("another format") << "2025/01/01" << "-" << "refused: --since 的日期“2025/01/01”无效";
    QTest::newRow("two-digit year") << "-" << "25-01-31" << "refused: --until 的日期“25-01-31”无效";
    QTest::newRow("given empty") << "" << "2025-01-31" << "refused: --since 的日期“”无效";
    QTest::newRow("a word") << "-" << "昨天" << "refused: --until 的日期“昨天”无效";
    QTest::newRow("both wrong: since named first") << "x" << "y" << "refused: --since";
}

void RangeRequestTest::commandLineRange()
{
    QFETCH(QString, since);
    QFETCH(QString, until);
    QFETCH(QString, expected);
    const ParsedRange parsed = parseRangeTexts(typed(since), typed(until));
    if (!parsed.problem.isEmpty()) {
        // A refusal must be one the row expects, and the message only has to begin with the
        // expected text, so its ending may be reworded. A refusal that was expected but did not
        // come fails at the last comparison, since describe() does not print "refused".
        QVERIFY2(expected.startsWith(QStringLiteral("refused: ")), qPrintable(parsed.problem));
        QVERIFY2(parsed.problem.startsWith(expected.mid(QStringLiteral("refused: ").size())), qPrintable(parsed.problem));
        return;
    }
    QCOMPARE(describe(resolveRequest(parsed.request, anchors)), expected);
}

QTEST_GUILESS_MAIN(RangeRequestTest)
#include "tst_rangerequest.moc"
