// The Nightscout files as the site's own profile functions and cannula-age plugin read them.
#include "exchangefiles.h"
#include "exportcases.h"
#include "nightscoutexport.h"
#include "peerrun.h"
#include "pumpdatabase.h"
#include "pumpsettings.h"
#include "teststore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

class ExchangeNightscoutTest : public QObject
{
    Q_OBJECT

    TestStore m_store;
    QList<ExchangePump> m_pumps;

private slots:
    void initTestCase();
    void siteReadsWhatTheProgramComputes_data() { addExportCases(); }
    void siteReadsWhatTheProgramComputes();
};

void ExchangeNightscoutTest::initTestCase()
{
    m_pumps = ExchangePumps::store();
    QVERIFY(!m_pumps.first().bodyCode.isEmpty() && !m_pumps.last().bodyCode.isEmpty());
}

void ExchangeNightscoutTest::siteReadsWhatTheProgramComputes()
{
    QFETCH(int, pump);
    QFETCH(RangeRequest, range);
    PumpDatabase db(TestStore::store());
    db.open();
    const PumpRecords data = ExchangePumps::read(db, m_pumps.at(pump).bodyCode);
    const QString folder = m_store.path(QStringLiteral("nightscout-%1").arg(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));
    ExchangeSummary summary;
    QString error;
    QVERIFY2(ExchangeFiles::write(ExchangeFiles::Format::Nightscout, folder, data, range, &summary, &error), qPrintable(error));
    const ExchangeRecords records = exchangeRecords(data, range, QTimeZone::systemTimeZoneId());
    const DayRange &days = records.figures.range;
    QVERIFY(!days.isEmpty());

    // Read at the last moment of the range, on its last day.
    const QDateTime now = records.clock.instant(QDateTime(days.last, QTime(23, 59)));
    const QStringList files = ExchangeFiles::paths(ExchangeFiles::Format::Nightscout, folder);
    const QJsonObject read = runPeer(QStringLiteral("nightscout-check.js"),
                                     {files.at(0), files.at(1), days.last.toString(Qt::ISODate), instantText(now)})
                                 .object();
    QVERIFY(read.contains(QStringLiteral("rates")));
    QCOMPARE(read.value(QStringLiteral("timezone")).toString(), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    QCOMPARE(read.value(QStringLiteral("units")).toString(), QStringLiteral("mmol"));
    QCOMPARE(read.value(QStringLiteral("invalidTimes")).toInt(), 0);

    // Hour by hour the stored rates; together the program's 基础总量.
    const PumpSettings settings = pumpSettings(data);
    const QJsonArray rates = read.value(QStringLiteral("rates")).toArray();
    QCOMPARE(rates.size(), settings.basalRates.size());
    for (qsizetype hour = 0; hour < rates.size(); ++hour)
        QCOMPARE(rates.at(hour).toDouble(), settings.basalRates.at(hour));
    QVERIFY(records.figures.split.programmedBasal);
    QVERIFY(qAbs(read.value(QStringLiteral("basalSum")).toDouble() - *records.figures.split.programmedBasal) < 1e-9);
    QCOMPARE(read.value(QStringLiteral("carbRatio")).toDouble(), *settings.carbRatio);
    QCOMPARE(read.value(QStringLiteral("sensitivity")).toDouble(), *settings.sensitivity);

    // One site change per fill the program finds, and the hours since the last one.
    const QList<QDateTime> &fills = records.figures.siteChanges.fills;
    QCOMPARE(read.value(QStringLiteral("siteChanges")).toInt(), fills.size());
    const QJsonObject cannula = read.value(QStringLiteral("cannula")).toObject();
    QCOMPARE(cannula.value(QStringLiteral("found")).toBool(), !fills.isEmpty());
    if (!fills.isEmpty()) {
        const QDateTime lastFill = records.clock.instant(fills.last());
        QCOMPARE(qint64(cannula.value(QStringLiteral("at")).toDouble()), lastFill.toMSecsSinceEpoch());
        QCOMPARE(cannula.value(QStringLiteral("minutes")).toInt(), int(lastFill.secsTo(now) / 60));
    }
}

QTEST_GUILESS_MAIN(ExchangeNightscoutTest)
#include "tst_exchangenightscout.moc"
