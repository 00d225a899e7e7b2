#include "columnunits.h"
#include "columnwidth.h"
#include "pumpcolumns.h"
#include "pumpdatabase.h"
#include "pumprecords.h"
#include "pumprows.h"
#include "pumptables.h"
#include "recordtime.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "sheetcell.h"
#include "storednumber.h"
#include "teststore.h"
#include "workbooksheets.h"
#include "xlsxexport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(SheetCell::Kind)

namespace {

// Upper limit for two-digit years: 12 is read as 2012, while 99 would be 2099, past this year, and
// stays text.
constexpr int latestYear = 2025;
// As a number this code would lose its two leading zeros, so it shows at once when a body code is
// not kept as text.
const QString leadingZeros = QStringLiteral("00123456789");

// A one-row table of the given name with the stored text in one column, "1" elsewhere.
StoredTable oneRow(const QString &name, int column, const QString &stored)
{
    for (const PumpTables::Table &definition : PumpTables::all()) {
        if (definition.name != name)
            continue;
        // The filler "1" gives the row as many cells as the table has columns, so column indexes
        // mean the same as in a full table.
        QStringList row(definition.columns.size(), QStringLiteral("1"));
        row[column] = stored;
        return {name, definition.columns, {row}};
    }
    // An unknown name gives a table without columns or rows, which isRecordTable() then reports as
    // no record table.
    return {};
}

// Record tables are told apart by their number of columns alone. Another kind of table that came
// to have exactly RecordColumn::Count columns would be taken for one, and its cells checked as
// dates and times.
bool isRecordTable(const QString &name)
{
    return oneRow(name, 0, {}).columns.size() == RecordColumn::Count;
}

// The text a reader gets from a cell of the reader's JSON, as stored: dates and times back in
// the stored form; an empty cell as the empty text.
struct ReadCell {
    // One of "s" text, "n" number, "d" date, "t" time or "dt" date with time, as mismatch() tells
    // them apart; empty for an empty cell.
    QString kind;
    QJsonValue value;
    QString format;
};

ReadCell readCell(const QJsonValue &cell)
{
    if (cell.isNull())
        return {};
    // A cell that is not null arrives as an array of kind, value and number format, in this order.
    const QJsonArray parts = cell.toArray();
    return {parts.at(0).toString(), parts.at(1), parts.at(2).toString()};
}

// Whether a cell read back stands for the stored text in that column of that table.
QString mismatch(const ReadCell &cell, const QString &table, int column, const QString &stored)
{
    // The result is empty when the cell is right, otherwise the message for the failed check. Each
    // kind of cell is accepted only in the columns where it belongs.
    const bool records = isRecordTable(table);
    // Both texts are shortened to 40 characters, since an over-long alarm name would swamp the
    // message.
    const QString why = QStringLiteral("%1 column %2: stored \"%3\", read %4 %5")
                            .arg(table)
                            .arg(column)
                            .arg(stored.left(40), cell.kind, cell.value.toVariant().toString().left(40));
    // An empty cell is right only for an empty stored text; a lost value must not pass as empty.
    if (cell.kind.isEmpty())
        return stored.isEmpty() ? QString() : why;
    if (cell.kind == QLatin1String("s")) {
        const QString text = cell.value.toString();
        // A text over the limit must come back cut: no longer than the limit, ending in the mark,
        // and without the mark a beginning of the stored text. How much was kept is left to
        // longTexts().
        if (stored.size() > SheetCells::maxTextLength)
            return text.size() <= SheetCells::maxTextLength && text.endsWith(SheetCells::cutMark)
                           && stored.startsWith(text.chopped(SheetCells::cutMark.size()))
                       ? QString()
                       : why;
        return text == stored ? QString() : why;
    }
    if (cell.kind == QLatin1String("n")) {
        // Compared as numbers, because a numeric cell does not keep the stored spelling: "150.0"
        // comes back as 150. A stored text that is no number fails here.
        const std::optional<double> value = StoredNumber::value(stored);
        return value && *value == cell.value.toDouble() ? QString() : why;
    }
    // The stored date is parsed with the same latest year as the sheet and brought to the reader's
    // form, so "12年05月23日" has to match "2012-05-23".
    if (cell.kind == QLatin1String("d") && records && column == RecordColumn::Date)
        return RecordTime::dateText(RecordTime::date(stored, latestYear)) == cell.value.toString() ? QString() : why;
    if (cell.kind == QLatin1String("t") && records && column == RecordColumn::Time)
        return RecordTime::time(stored).toString(QStringLiteral("hh:mm")) == cell.value.toString() ? QString() : why;
    if (cell.kind == QLatin1String("dt") && table == PumpTables::parameters && column == ParameterColumn::SystemTime)
        return RecordTime::clockText(stored) == cell.value.toString() ? QString() : why;
    // Download times are stored in the form the reader returns, such as "2025-01-05 08:30", and
    // need no conversion.
    if (cell.kind == QLatin1String("dt") && table == PumpTables::registration
        && column == RegistrationColumn::DownloadTime)
        return stored == cell.value.toString() ? QString() : why;
    // Reached by a date or time in a column not named above, and by kinds this function does not
    // know.
    return why;
}

// Flattens a sheet row by row and drops empty cells, so positions in the list say nothing about
// the column a text came from.
QStringList sheetTexts(const QJsonObject &sheet)
{
    QStringList texts;
    for (const QJsonValue &row : sheet.value("rows").toArray())
        for (const QJsonValue &cell : row.toArray())
            if (!cell.isNull())
                texts << cell.toArray().at(1).toVariant().toString();
    return texts;
}

} // namespace

class WorkbookTest : public QObject
{
    Q_OBJECT
private slots:
    void textWidths_data();
    void textWidths();
    void cellTypes_data();
    void cellTypes();
    void longTexts_data();
    void longTexts();
    void readsBackCellForCell();
    void streamedAsReadWhole_data();
    void streamedAsReadWhole();
};

void WorkbookTest::textWidths_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columnWidth");
    QTest::newRow("empty") << "" << 0 << ColumnWidth::padding;
    QTest::newRow("digits") << "00123456789" << 11 << 11 + ColumnWidth::padding;
    QTest::newRow("Chinese count double") << "机身码" << 6 << 6 + ColumnWidth::padding;
    // Three Chinese characters and two brackets at 2 each, plus 1 for the U, make 11.
    QTest::newRow("full-width brackets count double") << "日总量（U）" << 11 << 11 + ColumnWidth::padding;
    // The four bytes are one character stored as two code units; counting code units would give 4
    // instead of 2.
    QTest::newRow("beyond the basic plane is one character") << "\xF0\xA0\x80\x80" << 2 << 2 + ColumnWidth::padding;
    // The lines measure 2, 6 and 3, and the widest decides; line breaks add nothing.
    QTest::newRow("the widest line counts") << "ab\n机身码\nabc" << 6 << 6 + ColumnWidth::padding;
    // Only the column is capped: textWidth() still reports the full 500.
    QTest::newRow("a long text is capped") << QString(500, QLatin1Char('x')) << 500 << ColumnWidth::maxWidth;
}

void WorkbookTest::textWidths()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(ColumnWidth::textWidth(text), width);
    QTEST(ColumnWidth::columnWidth(width), "columnWidth");
}

void WorkbookTest::cellTypes_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<SheetCell::Kind>("kind");
    QTest::addColumn<QString>("shown");
    using K = SheetCell::Kind;
    const QString bolus = PumpTables::bolusRecords;
    const QString alarm = PumpTables::alarmRecords;
    // The int() casts keep the type equal to that of the "column" column, which QTest checks when
    // a row is filled.
    QTest::newRow("body code keeps its zeros") << bolus << int(RecordColumn::BodyCode) << leadingZeros << K::Text
                                               << leadingZeros;
    QTest::newRow("record number") << bolus << int(RecordColumn::Number) << "7" << K::Number << "7";
    QTest::newRow("two-digit year") << bolus << int(RecordColumn::Date) << "12年05月23日" << K::Date << "2012-05-23";
    QTest::newRow("garbled date as stored") << bolus << int(RecordColumn::Date) << "1a年05月23日" << K::Text
                                            << "1a年05月23日";
    // 99 is not moved back to 1999: with 2025 as the latest year, the text is kept unchanged.
    QTest::newRow("year after the download as stored")
        << bolus << int(RecordColumn::Date) << "99年01月01日" << K::Text << "99年01月01日";
    QTest::newRow("no such day as stored") << bolus << int(RecordColumn::Date) << "25年02月30日" << K::Text
                                           << "25年02月30日";
    QTest::newRow("time") << bolus << int(RecordColumn::Time) << "14时30分" << K::Time << "14:30";
    // Hours end at 23, so 24时00分 is not turned into midnight of either day.
    QTest::newRow("no such time as stored") << bolus << int(RecordColumn::Time) << "24时00分" << K::Text << "24时00分";
    QTest::newRow("amount") << bolus << int(RecordColumn::Value) << "4.5" << K::Number << "4.5";
    // A decimal comma is not read as a point; the text stays as it was stored.
    QTest::newRow("amount that is no number") << bolus << int(RecordColumn::Value) << "4,5" << K::Text << "4,5";
    // A missing amount must stay distinguishable from an amount of 0.
    QTest::newRow("empty amount") << bolus << int(RecordColumn::Value) << "" << K::Empty << "";
    QTest::newRow("daily total") << PumpTables::dailyTotalRecords << int(RecordColumn::Value) << "18.3" << K::Number
                                 << "18.3";
    // The same column index holds amounts in the bolus and daily total tables but names here, so
    // the table decides the type, not the look of the text.
    QTest::newRow("alarm name of digits stays text") << alarm << int(RecordColumn::Value) << "0012" << K::Text << "0012";
    // Kept as text, the name cannot be evaluated by the spreadsheet and show 2.
    QTest::newRow("alarm name like a formula stays text") << alarm << int(RecordColumn::Value) << "=1+1" << K::Text
                                                          << "=1+1";
    QTest::newRow("pump clock") << PumpTables::parameters << int(ParameterColumn::SystemTime) << "25-01-05 23:59"
                                << K::Moment << "2025-01-05 23:59";
    QTest::newRow("garbled clock as stored") << PumpTables::parameters << int(ParameterColumn::SystemTime)
                                             << "2a-01-05 23:59" << K::Text << "2a-01-05 23:59";
    // The shown form keeps the stored decimal place, although the cell is a number.
    QTest::newRow("box volume") << PumpTables::parameters << int(ParameterColumn::BoxVolume) << "150.0" << K::Number
                                << "150.0";
    QTest::newRow("infusion mode is a code") << PumpTables::parameters << int(ParameterColumn::InfuseMode) << "01"
                                             << K::Text << "01";
    QTest::newRow("basal rate") << PumpTables::basalRates << int(BasalColumn::FirstPeriod) << "0.8" << K::Number << "0.8";
    QTest::newRow("spare column") << PumpTables::basalRates << int(BasalColumn::Spare) << "" << K::Empty << "";
    QTest::newRow("download time") << PumpTables::registration << int(RegistrationColumn::DownloadTime)
                                   << "2025-01-05 08:30" << K::Moment << "2025-01-05 08:30";
    QTest::newRow("weight") << PumpTables::registration << int(RegistrationColumn::Weight) << "65" << K::Number << "65";
    QTest::newRow("sex") << PumpTables::registration << int(RegistrationColumn::Sex) << "男" << K::Text << "男";
}

void WorkbookTest::cellTypes()
{
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, stored);
    const Sheet sheet = WorkbookSheets::tableSheet(oneRow(table, column, stored), isRecordTable(table), latestYear);
    // Headings are compared with what ColumnUnits makes of the table's own columns, so a sheet
    // without its units fails in each data row.
    QCOMPARE(sheet.headings, ColumnUnits::headings(table, oneRow(table, column, stored).columns));
    QCOMPARE(sheet.rows.size(), 1);
    const SheetCell &cell = sheet.rows.first().at(column);
    QTEST(cell.kind, "kind");
    QTEST(cell.shown(), "shown");
    // Only a Number cell has a figure to compare; for other texts, value() on the empty optional
    // would throw.
    if (cell.kind == SheetCell::Kind::Number)
        QCOMPARE(cell.number, StoredNumber::value(stored).value());
}

void WorkbookTest::longTexts_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("kept"); // the beginning that stays, before the mark when cut
    QTest::addColumn<bool>("cut");
    const int max = SheetCells::maxTextLength;
    const QString full(max, QLatin1Char('a'));
    QTest::newRow("exactly as long as a cell holds") << full << full << false;
    // With max + 1 characters, max - 1 are kept, which leaves one place for the mark within the
    // limit.
    QTest::newRow("one character more") << full + "b" << full.left(max - 1) << true;
    // A character outside the basic plane is two code units: never split in half.
    const QString pair = QStringLiteral("\U00020000");
    // The pair takes places max - 1 and max. Keeping max - 1 code units would end on its first
    // half, so the whole pair goes and only the max - 2 letters stay.
    const QString straddling = QString(max - 2, QLatin1Char('a')) + pair + QStringLiteral("tail");
    QTest::newRow("a pair of code units at the cut") << straddling << QString(max - 2, QLatin1Char('a')) << true;
}

void WorkbookTest::longTexts()
{
    QFETCH(QString, stored);
    QFETCH(QString, kept);
    QFETCH(bool, cut);
    const Sheet sheet = WorkbookSheets::tableSheet(oneRow(PumpTables::alarmRecords, RecordColumn::Value, stored), true,
                                                   latestYear);
    const SheetCell &cell = sheet.rows.first().at(RecordColumn::Value);
    QVERIFY(cell.text.size() <= SheetCells::maxTextLength);
    QCOMPARE(cell.text, cut ? kept + SheetCells::cutMark : kept);
    const QStringList notes = WorkbookSheets::cutNotes(sheet);
    // A text that just fits must not produce a note, or the reader would look for a loss that
    // never happened.
    QCOMPARE(notes.size(), cut ? 1 : 0);
    if (cut) {
        // The cell remembers the length before the cut, which the note repeats. The row is 2
        // because the headings take row 1.
        QCOMPARE(cell.cutFrom, stored.size());
        // Named so that the reader finds it: the sheet, the row as the spreadsheet counts, the column.
        for (const QString &part : {PumpTables::alarmRecords, QStringLiteral("第 2 行"), QStringLiteral("“报警内容”"),
                                    QString::number(stored.size())})
            QVERIFY2(notes.first().contains(part), qPrintable(notes.first()));
    }
}

void WorkbookTest::readsBackCellForCell()
{
    const TestStore store;
    std::unique_ptr<PumpDatabase> db = std::make_unique<PumpDatabase>(TestStore::store());
    db->open();
    SimPump pump = PumpEncoder::samplePump(20, 3);
    pump.bodyCode = leadingZeros.toLatin1();
    QCOMPARE(storeSamplePump(*db, pump, QStringLiteral("王\"小\",明"),
                             QDateTime(QDate(latestYear, 1, 20), QTime(9, 15))),
             leadingZeros);
    // Stored as a garbled download leaves them: no date, a date that cannot be, an over-long name.
    const QString longAlarm = QString(SheetCells::maxTextLength, QChar(0x95ED)) + QStringLiteral("尾");
    QVERIFY(PumpRows::add(*db, PumpTables::bolusRecords, {leadingZeros, 901, "1a年05月23日", "14时30分", "0"}));
    QVERIFY(PumpRows::add(*db, PumpTables::bolusRecords, {leadingZeros, 902, "", "", "007"}));
    QVERIFY(PumpRows::add(*db, PumpTables::alarmRecords, {leadingZeros, 903, "24年12月01日", "08时00分", longAlarm}));
    db.reset();

    const QString path = store.path(QStringLiteral("表格.xlsx"));
    const ReportRun::Result result = ReportRun::program({"--report", leadingZeros, "--xlsx", path});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QString problem;
    const QJsonArray sheets = ReportRun::workbook(path, &problem);
    QVERIFY2(!sheets.isEmpty(), qPrintable(problem));

    QStringList names;
    for (const QJsonValue &sheet : sheets)
        names << sheet.toObject().value("name").toString();
    QStringList expectedNames{WorkbookSheets::overviewName};
    for (const PumpTables::Table &table : PumpTables::all())
        expectedNames << table.name;
    QCOMPARE(names, expectedNames);

    for (qsizetype t = 0; t < PumpTables::all().size(); ++t) {
        const PumpTables::Table &table = PumpTables::all().at(t);
        const QJsonObject sheet = sheets.at(t + 1).toObject();
        QCOMPARE(sheet.value("frozen").toString(), QStringLiteral("A2"));
        const QJsonArray rows = sheet.value("rows").toArray();
        QStringList head;
        for (const QJsonValue &cell : rows.first().toArray())
            head << readCell(cell).value.toString();
        QCOMPARE(head, ColumnUnits::headings(table.name, table.columns));

        // Columns fit their widest text, Chinese counting double, up to the cap.
        const QJsonObject widths = sheet.value("widths").toObject();
        for (qsizetype column = 0; column < head.size(); ++column) {
            const double width = widths.value(QString(QChar(char16_t(u'A' + column)))).toDouble();
            QVERIFY2(width >= std::min(ColumnWidth::textWidth(head.at(column)), ColumnWidth::maxWidth)
                         && width <= ColumnWidth::maxWidth + 1,
                     qPrintable(QStringLiteral("%1 %2: %3").arg(table.name, head.at(column)).arg(width)));
        }

        // Every stored row once, every cell standing for its stored value; records are found by
        // their number, the others are one row per pump.
        QList<QStringList> stored = store.rows(table.name, QStringLiteral("机身码='%1'").arg(leadingZeros));
        QCOMPARE(rows.size() - 1, stored.size());
        const bool records = isRecordTable(table.name);
        for (qsizetype r = 1; r < rows.size(); ++r) {
            const QJsonArray cells = rows.at(r).toArray();
            qsizetype match = r - 1;
            if (records) {
                const double number = readCell(cells.at(RecordColumn::Number)).value.toDouble();
                match = std::find_if(stored.cbegin(), stored.cend(),
                                     [&](const QStringList &row) { return row.at(RecordColumn::Number).toDouble() == number; })
                        - stored.cbegin();
                QVERIFY2(match < stored.size(), qPrintable(QString::number(number)));
            }
            const QStringList &row = stored.at(match);
            for (qsizetype column = 0; column < row.size(); ++column) {
                const QString why = mismatch(readCell(cells.at(column)), table.name, int(column), row.at(column));
                QVERIFY2(why.isEmpty(), qPrintable(why));
            }
            // The body code is text whatever it looks like, and a valid date a date, not a text.
            QCOMPARE(readCell(cells.at(0)).kind, QStringLiteral("s"));
            if (records && RecordTime::date(row.at(RecordColumn::Date), latestYear).isValid()) {
                QCOMPARE(readCell(cells.at(RecordColumn::Date)).kind, QStringLiteral("d"));
                QCOMPARE(readCell(cells.at(RecordColumn::Date)).format, QStringLiteral("yyyy-mm-dd"));
                QCOMPARE(readCell(cells.at(RecordColumn::Time)).format, QStringLiteral("hh:mm"));
            }
            // Amounts with their column's decimal places, as the record tables show them: "3.0", not "3".
            if (table.name == PumpTables::bolusRecords && readCell(cells.at(RecordColumn::Value)).kind == QStringLiteral("n"))
                QCOMPARE(readCell(cells.at(RecordColumn::Value)).format, QStringLiteral("0.0"));
            stored.removeAt(match);
        }
    }

    // The overview: the figures with their units, and the cut text named.
    const QStringList overview = sheetTexts(sheets.first().toObject());
    QVERIFY(overview.contains(leadingZeros));
    const QString all = overview.join('\n');
    for (const QString &part : {QStringLiteral("日均总量（U）"), QStringLiteral("（%）"),
                                QStringLiteral("无大剂量的天数（天）"), QStringLiteral("换管"), QStringLiteral("体重（千克）"),
                                QStringLiteral("每公斤体重日剂量（U/kg/天）"),
                                QStringLiteral("“报警记录”第"), QString::number(longAlarm.size())})
        QVERIFY2(all.contains(part), qPrintable(part));
    QCOMPARE(sheets.first().toObject().value("frozen").toString(), QStringLiteral("A2"));
}

void WorkbookTest::streamedAsReadWhole_data()
{
    QTest::addColumn<bool>("laterRowsEarlier");
    QTest::newRow("records stored by time") << false;
    // As two downloads kept side by side leave them: the sheets are then written by time.
    QTest::newRow("records stored out of time order") << true;
}

// The program writes the sheets as it reads the store, one table at a time; the workbook is the
// one written from the pump read whole, cell for cell, with the same widths and 概览.
void WorkbookTest::streamedAsReadWhole()
{
    QFETCH(bool, laterRowsEarlier);
    const TestStore store;
    std::unique_ptr<PumpDatabase> db = std::make_unique<PumpDatabase>(TestStore::store());
    db->open();
    const QString code = storeSamplePump(*db, PumpEncoder::samplePump(40, 2), QStringLiteral("张三"),
                                         QDateTime(QDate(latestYear, 3, 1), QTime(9, 0)));
    QVERIFY(!code.isEmpty());
    if (laterRowsEarlier) {
        for (const QString &table : {PumpTables::bolusRecords, PumpTables::dailyTotalRecords,
                                     PumpTables::primingRecords, PumpTables::alarmRecords}) {
            QVERIFY(PumpRows::add(*db, table, {code, 901, "24年12月01日", "08时00分", "1.25"}));
            QVERIFY(PumpRows::add(*db, table, {code, 902, "", "", "2"}));
            QVERIFY(PumpRows::add(*db, table, {code, 903, "24年11月30日", "23时59分", "3.5"}));
        }
    }
    PumpRecords data;
    QString error;
    QCOMPARE(readPumpRecords(*db, code, &data, &error), ReadResult::Found);
    const QString whole = store.path(QStringLiteral("whole.xlsx"));
    QVERIFY2(XlsxExport::write(whole, data, &error), qPrintable(error));
    db.reset();

    const QString streamed = store.path(QStringLiteral("streamed.xlsx"));
    const ReportRun::Result result = ReportRun::program({"--report", code, "--xlsx", streamed});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QString problem;
    const QJsonArray expected = ReportRun::workbook(whole, &problem);
    QVERIFY2(!expected.isEmpty(), qPrintable(problem));
    const QJsonArray written = ReportRun::workbook(streamed, &problem);
    QVERIFY2(!written.isEmpty(), qPrintable(problem));
    for (qsizetype sheet = 0; sheet < expected.size(); ++sheet)
        QVERIFY2(written.at(sheet) == expected.at(sheet),
                 qPrintable(expected.at(sheet).toObject().value("name").toString()));
    QCOMPARE(written.size(), expected.size());
}

// No window system is needed here: the workbook is written by the program and read by Python.
QTEST_GUILESS_MAIN(WorkbookTest)
#include "tst_workbook.moc"
