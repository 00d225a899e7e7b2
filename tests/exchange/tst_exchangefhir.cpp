// The FHIR R4 Bundle as two independent validators from npm read it, and the figures it carries.
#include "exportcases.h"
#include "fhirbundle.h"
#include "peerrun.h"
#include "pumpdatabase.h"
#include "teststore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QTemporaryDir>

class ExchangeFhirTest : public QObject
{
    Q_OBJECT

    TestStore m_store;
    QList<ExchangePump> m_pumps;

    QJsonObject exported(int pump, const RangeRequest &range, ExchangeRecords *records)
    {
        PumpDatabase db(TestStore::store());
        db.open();
        const PumpRecords data = ExchangePumps::read(db, m_pumps.at(pump).bodyCode);
        *records = exchangeRecords(data, range, "Asia/Shanghai");
        ExchangeSummary summary;
        return FhirBundle::bundle(data, *records, &summary);
    }

    // What each validator reports on a bundle.
    QJsonObject checked(const QJsonObject &bundle)
    {
        const QString file = m_store.path(QStringLiteral("bundle.json"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(bundle).toJson()) < 0)
            return {};
        out.close();
        return runPeer(QStringLiteral("fhir-check.js"), {file}).object();
    }

private slots:
    void initTestCase();
    void validatorsFindNoErrorAndFiguresAgree_data() { addExportCases(); }
    void validatorsFindNoErrorAndFiguresAgree();
    void plantedFaultsAreCaught_data();
    void plantedFaultsAreCaught();
};

void ExchangeFhirTest::initTestCase()
{
    m_pumps = ExchangePumps::store();
    QVERIFY(!m_pumps.first().bodyCode.isEmpty() && !m_pumps.last().bodyCode.isEmpty());
}

static QStringList texts(const QJsonValue &array)
{
    QStringList texts;
    for (const QJsonValue &value : array.toArray())
        texts << value.toString();
    return texts;
}

void ExchangeFhirTest::validatorsFindNoErrorAndFiguresAgree()
{
    QFETCH(int, pump);
    QFETCH(RangeRequest, range);
    ExchangeRecords records;
    const QJsonObject bundle = exported(pump, range, &records);
    const QJsonObject result = checked(bundle);
    QVERIFY(result.contains(QStringLiteral("structure")));
    QCOMPARE(texts(result.value(QStringLiteral("structure"))), QStringList());
    QCOMPARE(texts(result.value(QStringLiteral("schema"))), QStringList());

    // The doses of each day as the bundle has them, against the program's split of that day.
    QMap<QString, double> dosesByDay;
    int totals = 0;
    for (const QJsonValue &entry : bundle.value(QStringLiteral("entry")).toArray()) {
        const QJsonObject resource = entry.toObject().value(QStringLiteral("resource")).toObject();
        const QString type = resource.value(QStringLiteral("resourceType")).toString();
        if (type == QStringLiteral("MedicationAdministration")) {
            const QJsonObject dose = resource.value(QStringLiteral("dosage")).toObject().value(QStringLiteral("dose")).toObject();
            QCOMPARE(dose.value(QStringLiteral("code")).toString(), FhirBundle::insulinUnit);
            dosesByDay[resource.value(QStringLiteral("effectiveDateTime")).toString().left(10)] += dose.value(QStringLiteral("value")).toDouble();
        }
        if (type == QStringLiteral("Observation")
            && resource.value(QStringLiteral("code")).toObject().value(QStringLiteral("text")).toString() == QStringLiteral("日输注总量"))
            ++totals;
    }
    const BasalBolusSplit &split = records.figures.split;
    QVERIFY(!split.days.isEmpty());
    for (const DaySplit &day : split.days)
        QVERIFY2(qAbs(dosesByDay.value(day.date.toString(Qt::ISODate)) - day.bolus) < 1e-9, qPrintable(day.date.toString()));
    QCOMPARE(totals, records.dailyTotals.size());
}

enum class Fault { TimeWithoutOffset, StatusMissing, NumberAsString, UnknownProperty };
Q_DECLARE_METATYPE(Fault)

void ExchangeFhirTest::plantedFaultsAreCaught_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("structureCatches");
    QTest::addColumn<bool>("schemaCatches");
    // Each validator misses what the other catches; together they miss none of these.
    QTest::newRow("time without offset") << Fault::TimeWithoutOffset << false << true;
    QTest::newRow("status missing") << Fault::StatusMissing << true << false;
    QTest::newRow("number as a string") << Fault::NumberAsString << true << true;
    QTest::newRow("unknown property") << Fault::UnknownProperty << true << true;
}

void ExchangeFhirTest::plantedFaultsAreCaught()
{
    QFETCH(Fault, fault);
    QFETCH(bool, structureCatches);
    QFETCH(bool, schemaCatches);
    ExchangeRecords records;
    QJsonObject bundle = exported(0, {RangeChoice::All, {}, {}}, &records);
    QJsonArray entries = bundle.value(QStringLiteral("entry")).toArray();
    // One MedicationAdministration made faulty.
    const qsizetype at = std::find_if(entries.cbegin(), entries.cend(), [](const QJsonValue &entry) {
        return entry.toObject().value(QStringLiteral("resource")).toObject().value(QStringLiteral("resourceType"))
               == QStringLiteral("MedicationAdministration");
    }) - entries.cbegin();
    QJsonObject entry = entries.at(at).toObject();
    QJsonObject resource = entry.value(QStringLiteral("resource")).toObject();
    switch (fault) {
    case Fault::TimeWithoutOffset:
        resource.insert(QStringLiteral("effectiveDateTime"), resource.value(QStringLiteral("effectiveDateTime")).toString().left(19));
        break;
    case Fault::StatusMissing:
        resource.remove(QStringLiteral("status"));
        break;
    case Fault::NumberAsString: {
        QJsonObject dosage = resource.value(QStringLiteral("dosage")).toObject();
        QJsonObject dose = dosage.value(QStringLiteral("dose")).toObject();
        dose.insert(QStringLiteral("value"), QString::number(dose.value(QStringLiteral("value")).toDouble()));
        dosage.insert(QStringLiteral("dose"), dose);
        resource.insert(QStringLiteral("dosage"), dosage);
        break;
    }
    case Fault::UnknownProperty:
        resource.insert(QStringLiteral("insulinBrand"), QStringLiteral("x"));
        break;
    }
    entry.insert(QStringLiteral("resource"), resource);
    entries.replace(at, entry);
    bundle.insert(QStringLiteral("entry"), entries);
    const QJsonObject result = checked(bundle);
    QVERIFY(result.contains(QStringLiteral("structure")));
    QCOMPARE(!result.value(QStringLiteral("structure")).toArray().isEmpty(), structureCatches);
    QCOMPARE(!result.value(QStringLiteral("schema")).toArray().isEmpty(), schemaCatches);
}

QTEST_GUILESS_MAIN(ExchangeFhirTest)
#include "tst_exchangefhir.moc"
