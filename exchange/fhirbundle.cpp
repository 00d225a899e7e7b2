#include "fhirbundle.h"

#include "pumpcolumns.h"
#include "pumprecords.h"
#include "recordtime.h"

#include <QJsonArray>
#include <QUuid>

namespace FhirBundle {

static QString urn(const QString &uuid)
{
    return QStringLiteral("urn:uuid:") + uuid;
}

static QJsonObject reference(const QString &uuid)
{
    return {{QStringLiteral("reference"), urn(uuid)}};
}

static QJsonObject localConcept(const QString &code, const QString &text)
{
    return {{QStringLiteral("coding"), QJsonArray{QJsonObject{{QStringLiteral("system"), localCodes},
                                                              {QStringLiteral("code"), code},
                                                              {QStringLiteral("display"), text}}}},
            {QStringLiteral("text"), text}};
}

static QJsonObject insulin(double units)
{
    return {{QStringLiteral("value"), units}, {QStringLiteral("unit"), QStringLiteral("U")},
            {QStringLiteral("system"), ucum}, {QStringLiteral("code"), insulinUnit}};
}

static QString pumpUuid(const QString &bodyCode, const QString &what)
{
    static const QUuid pumpNamespace(QStringLiteral("{2b7d9c4e-1a3f-5b6c-9d8e-7f6a5b4c3d2e}"));
    return QUuid::createUuidV5(pumpNamespace, what + QLatin1Char('|') + bodyCode).toString(QUuid::WithoutBraces);
}

static QJsonObject entry(const QString &uuid, QJsonObject resource)
{
    resource.insert(QStringLiteral("id"), uuid);
    return {{QStringLiteral("fullUrl"), urn(uuid)}, {QStringLiteral("resource"), resource}};
}

static QJsonObject patient(const PumpRecords &data, ExchangeSummary *summary)
{
    QJsonObject patient{{QStringLiteral("resourceType"), QStringLiteral("Patient")}};
    if (data.registration.rows.isEmpty()) {
        summary->leftOut << QStringLiteral("使用者资料：此泵没有登记，病人资源只作引用，不含姓名等");
        return patient;
    }
    const QString name = PumpRecords::cell(data.registration, RegistrationColumn::UserName).trimmed();
    if (!name.isEmpty())
        patient.insert(QStringLiteral("name"), QJsonArray{QJsonObject{{QStringLiteral("text"), name}}});
    const QString sex = PumpRecords::cell(data.registration, RegistrationColumn::Sex);
    if (sex == QStringLiteral("男"))
        patient.insert(QStringLiteral("gender"), QStringLiteral("male"));
    else if (sex == QStringLiteral("女"))
        patient.insert(QStringLiteral("gender"), QStringLiteral("female"));
    bool ageRead = false;
    const int age = PumpRecords::cell(data.registration, RegistrationColumn::Age).toInt(&ageRead);
    const QDateTime downloaded =
        RecordTime::momentFromText(PumpRecords::cell(data.registration, RegistrationColumn::DownloadTime));
    if (ageRead && age >= 0 && downloaded.isValid())
        patient.insert(QStringLiteral("birthDate"), QString::number(downloaded.date().year() - age));
    else
        summary->leftOut << QStringLiteral("出生年份：登记中没有可读的年龄");
    summary->leftOut << QStringLiteral("身高、体重：不属于病人资源");
    return patient;
}

struct Setting {
    int column;
    QString code;
    QString text;
};

static QJsonObject device(const PumpRecords &data, const QString &patientId)
{
    static const QList<Setting> settings{
        {ParameterColumn::MaxBasal, QStringLiteral("basal-limit"), QStringLiteral("基础量限制值")},
        {ParameterColumn::MaxBolus, QStringLiteral("bolus-limit"), QStringLiteral("餐前量限制值")},
        {ParameterColumn::MaxDaily, QStringLiteral("daily-limit"), QStringLiteral("日总量限制值")},
        {ParameterColumn::InsulinCoef, QStringLiteral("insulin-sensitivity"), QStringLiteral("胰岛素敏感系数")},
        {ParameterColumn::BolusSetting, QStringLiteral("bolus-setting"), QStringLiteral("大剂量设定值")},
        {ParameterColumn::ChoCoef, QStringLiteral("carb-ratio"), QStringLiteral("CHO系数")},
        {ParameterColumn::TargetBlood, QStringLiteral("target-glucose"), QStringLiteral("目标血糖值")},
    };
    QJsonArray properties;
    for (const Setting &setting : settings) {
        bool ok = false;
        const double value = PumpRecords::cell(data.parameters, setting.column).toDouble(&ok);
        if (ok)
            properties << QJsonObject{{QStringLiteral("type"), localConcept(setting.code, setting.text)},
                                      {QStringLiteral("valueQuantity"), QJsonArray{QJsonObject{{QStringLiteral("value"), value}}}}};
    }
    if (!data.basalRates.rows.isEmpty()) {
        const QStringList &row = data.basalRates.rows.first();
        for (int period = 0; period < BasalColumn::periods; ++period) {
            bool ok = false;
            const double rate = row.value(BasalColumn::FirstPeriod + period).toDouble(&ok);
            if (ok)
                properties << QJsonObject{
                    {QStringLiteral("type"), localConcept(QStringLiteral("basal-rate-%1").arg(period, 2, 10, QLatin1Char('0')),
                                                          QStringLiteral("时段%1基础率").arg(period + 1))},
                    {QStringLiteral("valueQuantity"),
                     QJsonArray{QJsonObject{{QStringLiteral("value"), rate}, {QStringLiteral("unit"), QStringLiteral("U/h")},
                                            {QStringLiteral("system"), ucum}, {QStringLiteral("code"), insulinUnit + QStringLiteral("/h")}}}}};
        }
    }
    QJsonObject device{
        {QStringLiteral("resourceType"), QStringLiteral("Device")},
        {QStringLiteral("serialNumber"), data.bodyCode},
        {QStringLiteral("type"),
         QJsonObject{{QStringLiteral("coding"), QJsonArray{QJsonObject{{QStringLiteral("system"), mdcSystem},
                                                                       {QStringLiteral("code"), mdcInsulinPump},
                                                                       {QStringLiteral("display"), QStringLiteral("Insulin pump")}}}},
                     {QStringLiteral("text"), QStringLiteral("胰岛素泵")}}},
        {QStringLiteral("patient"), reference(patientId)}};
    if (!properties.isEmpty())
        device.insert(QStringLiteral("property"), properties);
    return device;
}

static QJsonObject observation(const ExchangeRecord &record, const QString &code, const QString &text,
                               const QString &patientId, const QString &deviceId)
{
    QJsonObject observation{{QStringLiteral("resourceType"), QStringLiteral("Observation")},
                            {QStringLiteral("status"), QStringLiteral("final")},
                            {QStringLiteral("code"), localConcept(code, text)},
                            {QStringLiteral("subject"), reference(patientId)},
                            {QStringLiteral("effectiveDateTime"), instantText(record.instant)},
                            {QStringLiteral("device"), reference(deviceId)}};
    if (record.table == QStringLiteral("报警记录"))
        observation.insert(QStringLiteral("valueString"),
                           record.value.isEmpty() ? QStringLiteral("未知报警") : record.value);
    else
        observation.insert(QStringLiteral("valueQuantity"), insulin(record.amount));
    return observation;
}

QJsonObject bundle(const PumpRecords &data, const ExchangeRecords &records, ExchangeSummary *summary)
{
    *summary = commonSummary(QStringLiteral("FHIR R4"), records);
    const QString patientId = pumpUuid(data.bodyCode, QStringLiteral("patient"));
    const QString deviceId = pumpUuid(data.bodyCode, QStringLiteral("device"));
    QJsonArray entries{entry(patientId, patient(data, summary)), entry(deviceId, device(data, patientId)),
                       entry(pumpUuid(data.bodyCode, QStringLiteral("use")),
                             {{QStringLiteral("resourceType"), QStringLiteral("DeviceUseStatement")},
                              {QStringLiteral("status"), QStringLiteral("active")},
                              {QStringLiteral("subject"), reference(patientId)},
                              {QStringLiteral("device"), reference(deviceId)}})};
    for (const ExchangeRecord &bolus : records.boluses)
        entries << entry(bolus.id,
                         {{QStringLiteral("resourceType"), QStringLiteral("MedicationAdministration")},
                          {QStringLiteral("status"), QStringLiteral("completed")},
                          {QStringLiteral("medicationCodeableConcept"), QJsonObject{{QStringLiteral("text"), QStringLiteral("胰岛素")}}},
                          {QStringLiteral("subject"), reference(patientId)},
                          {QStringLiteral("effectiveDateTime"), instantText(bolus.instant)},
                          {QStringLiteral("device"), QJsonArray{reference(deviceId)}},
                          {QStringLiteral("dosage"), QJsonObject{{QStringLiteral("text"), QStringLiteral("餐前大剂量")},
                                                                 {QStringLiteral("dose"), insulin(bolus.amount)}}}});
    for (const ExchangeRecord &total : records.dailyTotals)
        entries << entry(total.id, observation(total, QStringLiteral("daily-total"), QStringLiteral("日输注总量"), patientId, deviceId));
    for (const ExchangeRecord &priming : records.primings)
        entries << entry(priming.id, observation(priming, QStringLiteral("priming"), QStringLiteral("装药排气"), patientId, deviceId));
    for (const ExchangeRecord &alarm : records.alarms)
        entries << entry(alarm.id, observation(alarm, QStringLiteral("alarm"), QStringLiteral("报警"), patientId, deviceId));
    summary->exported = int(records.boluses.size() + records.dailyTotals.size() + records.primings.size() + records.alarms.size());
    return {{QStringLiteral("resourceType"), QStringLiteral("Bundle")},
            {QStringLiteral("type"), QStringLiteral("collection")},
            {QStringLiteral("entry"), entries}};
}

} // namespace FhirBundle
