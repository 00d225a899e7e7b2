#include "tidepoolexport.h"

#include "pumpcolumns.h"
#include "pumprecords.h"
#include "pumpsettings.h"
#include "recordtime.h"

#include <QJsonObject>
#include <QUuid>

namespace TidepoolExport {

static constexpr qint64 msPerHour = 3600 * 1000;

// The alarm types the data model names; any other alarm is "other" with its Chinese name.
static QString alarmType(const QString &name)
{
    if (name == QStringLiteral("低电量报警"))
        return QStringLiteral("low_power");
    if (name == QStringLiteral("低药量报警"))
        return QStringLiteral("low_insulin");
    if (name == QStringLiteral("无药量报警"))
        return QStringLiteral("no_insulin");
    if (name == QStringLiteral("输注组件错误"))
        return QStringLiteral("occlusion");
    if (name == QStringLiteral("日总量限制报警"))
        return QStringLiteral("over_limit");
    return QStringLiteral("other");
}

// Tidepool ids: letters and digits only.
static QString plainId(const QString &uuid)
{
    return QString(uuid).remove(QLatin1Char('-'));
}

struct Stamp {
    QString deviceId;
    QString uploadId;
    const ExchangeClock *clock;
};

static QJsonObject datum(const Stamp &stamp, const QString &type, const QString &id, const QDateTime &pumpTime,
                         const QDateTime &instant)
{
    return {{QStringLiteral("type"), type},
            {QStringLiteral("id"), plainId(id)},
            {QStringLiteral("deviceId"), stamp.deviceId},
            {QStringLiteral("uploadId"), stamp.uploadId},
            {QStringLiteral("time"), utcText(instant)},
            {QStringLiteral("deviceTime"), wallClockText(pumpTime)},
            {QStringLiteral("timezoneOffset"), stamp.clock->utcOffsetMinutes(instant)},
            {QStringLiteral("clockDriftOffset"), double(stamp.clock->clockOffsetSeconds * 1000)},
            {QStringLiteral("conversionOffset"), 0}};
}

static QJsonArray daily(const QString &key, double value)
{
    return {QJsonObject{{QStringLiteral("start"), 0}, {key, value}}};
}

QJsonArray data(const PumpRecords &pump, const ExchangeRecords &records, ExchangeSummary *summary)
{
    *summary = commonSummary(QStringLiteral("Tidepool"), records);
    const ExchangeClock &clock = records.clock;
    const QString deviceId = QStringLiteral("pump-") + pump.bodyCode;
    const QString uploadId = plainId(QUuid::createUuidV5(QUuid(), QStringLiteral("upload|") + pump.bodyCode).toString(QUuid::WithoutBraces));
    const Stamp stamp{deviceId, uploadId, &clock};
    // Settings and upload stand at the download the settings were read at.
    const QDateTime saved = RecordTime::momentFromText(PumpRecords::cell(pump.registration, RegistrationColumn::DownloadTime));
    QDateTime savedAt = saved.isValid() ? QDateTime(saved.date(), saved.time(), clock.zone) : QDateTime();
    if (!savedAt.isValid() && !records.boluses.isEmpty())
        savedAt = records.boluses.last().instant;
    if (!savedAt.isValid())
        savedAt = QDateTime(QDate(2008, 1, 1), QTime(0, 0), clock.zone);
    const QDateTime savedOnPump = savedAt.addSecs(clock.clockOffsetSeconds);

    QJsonObject upload = datum(stamp, QStringLiteral("upload"), uploadId, savedOnPump, savedAt);
    upload.insert(QStringLiteral("deviceManufacturers"), QJsonArray{manufacturer});
    upload.insert(QStringLiteral("deviceModel"), model);
    upload.insert(QStringLiteral("deviceSerialNumber"), pump.bodyCode);
    upload.insert(QStringLiteral("deviceTags"), QJsonArray{QStringLiteral("insulin-pump")});
    upload.insert(QStringLiteral("timezone"), clock.zoneId());
    upload.insert(QStringLiteral("timeProcessing"), QStringLiteral("utc-bootstrapping"));
    upload.insert(QStringLiteral("computerTime"), wallClockText(savedAt));
    QJsonArray out{upload};

    const PumpSettings settings = pumpSettings(pump);
    QJsonArray segments;
    for (int hour = 0; hour < settings.basalRates.size(); ++hour)
        segments << QJsonObject{{QStringLiteral("start"), hour * msPerHour}, {QStringLiteral("rate"), settings.basalRates.at(hour)}};
    QJsonObject pumpSettingsDatum = datum(stamp, QStringLiteral("pumpSettings"),
                                          QUuid::createUuidV5(QUuid(), QStringLiteral("settings|") + pump.bodyCode).toString(QUuid::WithoutBraces),
                                          savedOnPump, savedAt);
    pumpSettingsDatum.insert(QStringLiteral("activeSchedule"), QStringLiteral("standard"));
    pumpSettingsDatum.insert(QStringLiteral("basalSchedules"), QJsonObject{{QStringLiteral("standard"), segments}});
    pumpSettingsDatum.insert(QStringLiteral("bgTarget"),
                             QJsonArray{QJsonObject{{QStringLiteral("start"), 0},
                                                    {QStringLiteral("low"), settings.target.value_or(0)},
                                                    {QStringLiteral("high"), settings.target.value_or(0)}}});
    pumpSettingsDatum.insert(QStringLiteral("carbRatio"), daily(QStringLiteral("amount"), settings.carbRatio.value_or(0)));
    pumpSettingsDatum.insert(QStringLiteral("insulinSensitivity"), daily(QStringLiteral("amount"), settings.sensitivity.value_or(0)));
    pumpSettingsDatum.insert(QStringLiteral("units"), QJsonObject{{QStringLiteral("carb"), QStringLiteral("grams")},
                                                                 {QStringLiteral("bg"), QStringLiteral("mmol/L")}});
    if (settings.maxBolus)
        pumpSettingsDatum.insert(QStringLiteral("bolus"),
                                 QJsonObject{{QStringLiteral("amountMaximum"),
                                              QJsonObject{{QStringLiteral("value"), *settings.maxBolus},
                                                          {QStringLiteral("units"), QStringLiteral("Units")}}}});
    out << pumpSettingsDatum;

    for (const ExchangeRecord &bolus : records.boluses) {
        QJsonObject normal = datum(stamp, QStringLiteral("bolus"), bolus.id, bolus.pumpTime, bolus.instant);
        normal.insert(QStringLiteral("subType"), QStringLiteral("normal"));
        normal.insert(QStringLiteral("normal"), bolus.amount);
        out << normal;
    }
    for (const ExchangeRecord &priming : records.primings) {
        QJsonObject prime = datum(stamp, QStringLiteral("deviceEvent"), priming.id, priming.pumpTime, priming.instant);
        prime.insert(QStringLiteral("subType"), QStringLiteral("prime"));
        prime.insert(QStringLiteral("primeTarget"), priming.siteChange ? QStringLiteral("tubing") : QStringLiteral("cannula"));
        prime.insert(QStringLiteral("volume"), priming.amount);
        out << prime;
    }
    for (const ExchangeRecord &alarm : records.alarms) {
        QJsonObject event = datum(stamp, QStringLiteral("deviceEvent"), alarm.id, alarm.pumpTime, alarm.instant);
        event.insert(QStringLiteral("subType"), QStringLiteral("alarm"));
        const QString name = alarm.value.isEmpty() ? QStringLiteral("未知报警") : alarm.value;
        event.insert(QStringLiteral("alarmType"), alarmType(name));
        if (alarmType(name) == QStringLiteral("other"))
            event.insert(QStringLiteral("payload"), QJsonObject{{QStringLiteral("name"), name}});
        out << event;
    }
    summary->exported = int(records.boluses.size() + records.primings.size() + records.alarms.size());
    if (!records.dailyTotals.isEmpty())
        summary->leftOut << QStringLiteral("日输注总量记录 %1 条：此格式没有日总量类型").arg(records.dailyTotals.size());
    summary->notes << QStringLiteral("Tidepool 的总日剂量只含大剂量（没有基础输注数据）");
    return out;
}

} // namespace TidepoolExport
