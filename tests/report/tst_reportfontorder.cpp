#include "pumpdatabase.h"
#include "pumprecords.h"
#include "reportpdf.h"
#include "samplepumps.h"
#include "standinfont.h"
#include "teststore.h"

#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

const QString yaHei = QStringLiteral("Microsoft YaHei");
const QString simSun = QStringLiteral("SimSun");
const QString wenQuanYi = QStringLiteral("WenQuanYi Micro Hei");

// The faces a PDF embeds, by PostScript name, their subset tags ("ABCDEF+") dropped.
QSet<QString> embeddedFaces(const QByteArray &pdf)
{
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/(?:[A-Z]{6}\\+)?([^\\s/<>\\[\\]()]+)"));
    QSet<QString> faces;
    for (const QRegularExpressionMatch &match : baseFont.globalMatch(QString::fromLatin1(pdf)))
        faces.insert(match.captured(1));
    return faces;
}

} // namespace

// The report asks for Windows's own Chinese faces first on Windows and for WenQuanYi on Debian,
// and its PDF embeds the face it drew with. Windows's faces are stand-ins of this run's own.
class ReportFontOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void embedsTheSystemsFace_data();
    void embedsTheSystemsFace();

private:
    QList<int> m_fonts;
};

void ReportFontOrderTest::cleanup()
{
    for (const int id : std::as_const(m_fonts))
        QFontDatabase::removeApplicationFont(id);
    m_fonts.clear();
}

void ReportFontOrderTest::embedsTheSystemsFace_data()
{
    QTest::addColumn<QStringList>("installed"); // stand-ins added for this row
    QTest::addColumn<QString>("embedded");
#ifdef Q_OS_WIN
    // Qt's offscreen platform sees no system faces on Windows: WenQuanYi is a stand-in there too.
    QTest::newRow("YaHei before SimSun and WenQuanYi") << QStringList{wenQuanYi, simSun, yaHei} << yaHei;
    QTest::newRow("SimSun without YaHei") << QStringList{wenQuanYi, simSun} << simSun;
#else
    QTest::newRow("WenQuanYi before Windows's faces") << QStringList{yaHei, simSun} << wenQuanYi;
#endif
}

void ReportFontOrderTest::embedsTheSystemsFace()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, embedded);
    for (const QString &family : installed) {
        m_fonts << addStandInFont(family);
        QVERIFY(m_fonts.last() >= 0);
    }
    TestStore store;
    QString code;
    PumpRecords data;
    {
        PumpDatabase db(TestStore::store());
        db.open();
        code = storeSamplePump(db, 1, 5);
        QVERIFY(!code.isEmpty());
        QString error;
        QCOMPARE(readPumpRecords(db, code, &data, &error), ReadResult::Found);
    }
    const QString path = store.path(QStringLiteral("report.pdf"));
    QString error;
    QVERIFY2(writeReportPdf(path, data, QDateTime::currentDateTime(), &error), qPrintable(error));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QSet<QString> faces = embeddedFaces(pdf.readAll());
    QVERIFY2(faces.contains(standInPostScriptName(embedded)), qPrintable(QStringList(faces.values()).join(' ')));
    for (const QString &other : {yaHei, simSun, wenQuanYi})
        if (other != embedded)
            QVERIFY2(!faces.contains(standInPostScriptName(other)), qPrintable(other));
}

QTEST_MAIN(ReportFontOrderTest)
#include "tst_reportfontorder.moc"
