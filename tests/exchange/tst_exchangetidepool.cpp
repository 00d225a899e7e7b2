// The Tidepool data as the data layer of the platform's web views reads it: its validator and
// its statistics over the range.
#include "exchangefiles.h"
#include "exchangerecords.h"
#include "exportcases.h"
#include "peerrun.h"
#include "pumpdatabase.h"
#include "teststore.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

class ExchangeTidepoolTest : public QObject
{
    Q_OBJECT

    TestStore m_store;
    QList<ExchangePump> m_pumps;

private slots:
    void initTestCase();
    void dataLayerAcceptsAndAgrees_data() { addExportCases(); }
    void dataLayerAcceptsAndAgrees();
};

void ExchangeTidepoolTest::initTestCase()
{
    m_pumps = ExchangePumps::store();
    QVERIFY(!m_pumps.first().bodyCode.isEmpty() && !m_pumps.last().bodyCode.isEmpty());
}

void ExchangeTidepoolTest::dataLayerAcceptsAndAgrees()
{
    QFETCH(int, pump);
    QFETCH(RangeRequest, range);
    PumpDatabase db(TestStore::store());
    db.open();
    const PumpRecords data = ExchangePumps::read(db, m_pumps.at(pump).bodyCode);
    const QString file = m_store.path(QStringLiteral("tidepool-%1.json").arg(QTest::currentDataTag()));
    ExchangeSummary summary;
    QString error;
    QVERIFY2(ExchangeFiles::write(ExchangeFiles::Format::Tidepool, file, data, range, &summary, &error), qPrintable(error));
    const ExchangeRecords records = exchangeRecords(data, range, QTimeZone::systemTimeZoneId());
    const DayRange &days = records.figures.range;
    const QJsonObject read = runPeer(QStringLiteral("tidepool-check.js"),
                                     {file, days.first.toString(Qt::ISODate), days.last.toString(Qt::ISODate)})
                                 .object();
    QVERIFY(read.contains(QStringLiteral("rejected")));
    QVERIFY2(read.value(QStringLiteral("rejected")).toArray().isEmpty(),
             QJsonDocument(read.value(QStringLiteral("rejected")).toArray()).toJson().left(3000).constData());
    QCOMPARE(read.value(QStringLiteral("boluses")).toInt(), records.boluses.size());

    // Bolus per day as the platform counts it (over the days with boluses) against the program's
    // (over the days with a daily total): the same figure wherever each bolus day has its total.
    const QJsonObject stats = read.value(QStringLiteral("stats")).toObject();
    const double bolusPerDay = stats.value(QStringLiteral("totalInsulin")).toObject().value(QStringLiteral("bolus")).toDouble();
    const BasalBolusSplit &split = records.figures.split;
    if (split.bolusesWithoutTotal == 0) {
        QVERIFY(split.meanBolus());
        QVERIFY2(qAbs(bolusPerDay - *split.meanBolus()) < 1e-9, qPrintable(QString::number(bolusPerDay)));
    }
    // Its total daily dose holds the boluses only, as the summary says.
    QVERIFY(stats.value(QStringLiteral("totalInsulin")).toObject().value(QStringLiteral("basal")).isNull());
    QCOMPARE(stats.value(QStringLiteral("averageDailyDose")).toObject().value(QStringLiteral("totalInsulin")).toDouble(), bolusPerDay);
    QVERIFY(summary.text().contains(QStringLiteral("总日剂量只含大剂量")));
}

QTEST_GUILESS_MAIN(ExchangeTidepoolTest)
#include "tst_exchangetidepool.moc"
