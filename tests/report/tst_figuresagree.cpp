#include "insighttab.h"
#include "pumpdatabase.h"
#include "pumpstatements.h"
#include "rangerequest.h"
#include "reportrun.h"
#include "samplepumps.h"
#include "teststore.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One figure as the screen and the PDF write it, and as the workbook's 概览 labels its number.
struct Figure {
    const char *name;
    const char *pattern; // the number is its first group
    const char *sheetLabel;
};

const Figure figures[] = {
    {"mean total", "日均总量 ([0-9.]+) U", "日均总量（U）"},
    {"mean basal", "日均基础量 ([0-9.]+) U", "日均基础量（U）"},
    {"basal share", "日均基础量 [0-9.]+ U（([0-9]+)%）", "日均基础量占日均总量（%）"},
    {"mean bolus", "日均大剂量 ([0-9.]+) U", "日均大剂量（U）"},
    {"bolus share", "日均大剂量 [0-9.]+ U（([0-9]+)%）", "日均大剂量占日均总量（%）"},
    {"boluses", "(?<!均)大剂量 ([0-9]+) 次", "大剂量（次）"},
    {"days without a bolus", "无大剂量的天数 ([0-9]+)", "无大剂量的天数（天）"},
    {"dose per kilogram", "每公斤体重日剂量 ([0-9.]+) U/kg/天", "每公斤体重日剂量（U/kg/天）"},
};

// The figure's number in a text, or none.
std::optional<double> inText(const QString &text, const Figure &figure)
{
    const QRegularExpressionMatch match = QRegularExpression(QString::fromUtf8(figure.pattern)).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// The number beside the label on the 概览 sheet, or none.
std::optional<double> inSheet(const QJsonObject &sheet, const Figure &figure)
{
    for (const QJsonValue &row : sheet.value("rows").toArray()) {
        const QJsonArray cells = row.toArray();
        if (cells.size() < 2 || cells.at(0).isNull() || cells.at(1).isNull())
            continue;
        if (cells.at(0).toArray().at(1).toString() == QString::fromUtf8(figure.sheetLabel)
            && cells.at(1).toArray().at(0).toString() == QStringLiteral("n"))
            return cells.at(1).toArray().at(1).toDouble();
    }
    return std::nullopt;
}

QString shown(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("none");
}

} // namespace

class FiguresAgreeTest : public QObject
{
    Q_OBJECT
private slots:
    void sameOnScreenInPdfAndWorkbook_data();
    void sameOnScreenInPdfAndWorkbook();
};

void FiguresAgreeTest::sameOnScreenInPdfAndWorkbook_data()
{
    QTest::addColumn<RangeChoice>("choice");
    QTest::addColumn<QString>("weight");
    QTest::newRow("最近14天") << RangeChoice::Last14Days << "65";
    QTest::newRow("最近7天") << RangeChoice::Last7Days << "48.5";
    QTest::newRow("全部") << RangeChoice::All << "65";
    QTest::newRow("全部, no weight") << RangeChoice::All << "";
}

// The overview tab on one range; the PDF and the workbook asked for the days it names.
void FiguresAgreeTest::sameOnScreenInPdfAndWorkbook()
{
    QFETCH(RangeChoice, choice);
    QFETCH(QString, weight);
    TestStore store;
    QString code;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        code = storeSamplePump(db, 7, 40);
        QVERIFY(!code.isEmpty());
        QVERIFY(db.exec(PumpStatements::updateRegistration(),
                        {QStringLiteral("男"), QStringLiteral("170"), QStringLiteral("40"), weight,
                         QStringLiteral("张三"), code}));
    }

    InsightTab tab(TestStore::store());
    tab.resize(1280, 800);
    tab.show();
    tab.showPump(code);
    auto *choices = tab.findChild<QComboBox *>("comboBox_range");
    choices->setCurrentIndex(choices->findData(int(choice)));
    const QString range = tab.findChild<QLabel *>("label_range")->text();
    const QRegularExpressionMatch days =
        QRegularExpression(QStringLiteral("^([0-9-]{10}) 至 ([0-9-]{10})")).match(range);
    QVERIFY2(days.hasMatch(), qPrintable(range));
    const QString screen = tab.findChild<QLabel *>("label_split")->text() + u'\n'
        + tab.findChild<QLabel *>("label_bolusTimes")->text();

    const QStringList since{"--since", days.captured(1), "--until", days.captured(2)};
    const QString pdf = store.path(QStringLiteral("report.pdf"));
    const QString xlsx = store.path(QStringLiteral("report.xlsx"));
    QCOMPARE(ReportRun::program(QStringList{"--report", code, "--pdf", pdf} + since).exitCode, 0);
    QCOMPARE(ReportRun::program(QStringList{"--report", code, "--xlsx", xlsx} + since).exitCode, 0);
    const QString printed = ReportRun::pageText(pdf, 2);
    // The command line cuts a range that reaches past the records to them, and says so.
    const bool cut = printed.contains(QStringLiteral("（所选范围超出记录，按记录的日期截取）"));
    QVERIFY2(printed.contains(range) || (cut && printed.contains(QStringLiteral(" 至 ") + days.captured(2))),
             qPrintable(printed));
    QString problem;
    const QJsonArray sheets = ReportRun::workbook(xlsx, &problem);
    QVERIFY2(!sheets.isEmpty(), qPrintable(problem));
    const QJsonObject overview = sheets.first().toObject();

    for (const Figure &figure : figures) {
        const std::optional<double> onScreen = inText(screen, figure);
        const bool dose = QByteArray(figure.name) == "dose per kilogram";
        QVERIFY2(onScreen.has_value() != (dose && weight.isEmpty()), qPrintable(figure.name + (u'\n' + screen)));
        QVERIFY2(shown(inText(printed, figure)) == shown(onScreen),
                 qPrintable(QStringLiteral("%1: screen %2, PDF %3").arg(figure.name, shown(onScreen),
                                                                        shown(inText(printed, figure)))));
        QVERIFY2(shown(inSheet(overview, figure)) == shown(onScreen),
                 qPrintable(QStringLiteral("%1: screen %2, workbook %3").arg(figure.name, shown(onScreen),
                                                                             shown(inSheet(overview, figure)))));
    }
}

QTEST_MAIN(FiguresAgreeTest)
#include "tst_figuresagree.moc"
