#include "nightscoutexport.h"

#include "pumpcolumns.h"
#include "pumprecords.h"
#include "pumpsettings.h"
#include "recordtime.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace NightscoutExport {

// The site keeps its records under 12-byte ids, written as 24 hex digits.
static constexpr int objectIdLength = 24;

static QJsonObject treatment(const ExchangeRecord &record, const ExchangeRecords &records, const QString &eventType)
{
    // The site keeps one treatment per time and type: identical records of one minute (the pump's
    // resolution) stand a second apart, so that none replaces another.
    return {{QStringLiteral("identifier"), record.id},
            {QStringLiteral("eventType"), eventType},
            {QStringLiteral("created_at"), instantText(record.instant.addSecs(record.sameBefore))},
            {QStringLiteral("utcOffset"), records.clock.utcOffsetMinutes(record.instant)},
            {QStringLiteral("enteredBy"), enteredBy}};
}

QJsonArray treatments(const ExchangeRecords &records, ExchangeSummary *summary)
{
    QJsonArray treatments;
    for (const ExchangeRecord &bolus : records.boluses) {
        QJsonObject meal = treatment(bolus, records, QStringLiteral("Meal Bolus"));
        meal.insert(QStringLiteral("insulin"), bolus.amount);
        treatments << meal;
    }
    int primingsLeft = 0;
    for (const ExchangeRecord &priming : records.primings) {
        if (!priming.siteChange) {
            ++primingsLeft;
            continue;
        }
        QJsonObject change = treatment(priming, records, QStringLiteral("Site Change"));
        change.insert(QStringLiteral("notes"), QStringLiteral("装药排气 %1").arg(priming.value));
        treatments << change;
    }
    for (const ExchangeRecord &alarm : records.alarms) {
        QJsonObject announcement = treatment(alarm, records, QStringLiteral("Announcement"));
        announcement.insert(QStringLiteral("notes"), alarm.value.isEmpty() ? QStringLiteral("未知报警") : alarm.value);
        treatments << announcement;
    }
    if (primingsLeft > 0)
        summary->leftOut << QStringLiteral("同一次换管中其后的排气记录 %1 条（只导出每次换管的第一条）").arg(primingsLeft);
    if (!records.dailyTotals.isEmpty())
        summary->leftOut << QStringLiteral("日输注总量记录 %1 条：此格式没有日总量类型").arg(records.dailyTotals.size());
    summary->exported += int(treatments.size());
    return treatments;
}

static QJsonArray daily(double value)
{
    return {QJsonObject{{QStringLiteral("time"), QStringLiteral("00:00")}, {QStringLiteral("value"), value},
                        {QStringLiteral("timeAsSeconds"), 0}}};
}

QJsonArray profile(const PumpRecords &data, const ExchangeRecords &records, ExchangeSummary *summary)
{
    const PumpSettings settings = pumpSettings(data);
    QJsonArray basal;
    for (int hour = 0; hour < settings.basalRates.size(); ++hour)
        basal << QJsonObject{{QStringLiteral("time"), QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'))},
                             {QStringLiteral("value"), settings.basalRates.at(hour)},
                             {QStringLiteral("timeAsSeconds"), hour * 3600}};
    if (basal.isEmpty())
        summary->leftOut << QStringLiteral("基础率：此泵没有存储的24时段基础率");
    else if (settings.unreadableRates > 0)
        summary->notes << QStringLiteral("无法读取的基础率 %1 个时段按 0 导出").arg(settings.unreadableRates);
    const QString zone = records.clock.zoneId();
    QJsonObject store{{QStringLiteral("dia"), defaultDiaHours},
                      {QStringLiteral("basal"), basal},
                      {QStringLiteral("carbratio"), daily(settings.carbRatio.value_or(0))},
                      {QStringLiteral("sens"), daily(settings.sensitivity.value_or(0))},
                      {QStringLiteral("target_low"), daily(settings.target.value_or(0))},
                      {QStringLiteral("target_high"), daily(settings.target.value_or(0))},
                      {QStringLiteral("units"), QStringLiteral("mmol")},
                      {QStringLiteral("timezone"), zone}};
    summary->notes << QStringLiteral("胰岛素作用时间（dia）泵中没有，取默认值 %1 小时，可在 Nightscout 中修改").arg(defaultDiaHours);
    if (!settings.carbRatio || !settings.sensitivity || !settings.target)
        summary->notes << QStringLiteral("CHO系数、胰岛素敏感系数或目标血糖值无法读取的，按 0 导出");
    // The profile holds from the download the settings were read at.
    const QDateTime saved = RecordTime::momentFromText(PumpRecords::cell(data.registration, RegistrationColumn::DownloadTime));
    const QDateTime start = saved.isValid() ? QDateTime(saved.date(), saved.time(), records.clock.zone) : QDateTime();
    const QString startText = start.isValid() ? instantText(start) : QStringLiteral("2000-01-01T00:00:00Z");
    // One profile per pump, under an id of its own, so that sending it again replaces it.
    const QString id = QString::fromLatin1(
        QCryptographicHash::hash(QStringLiteral("profile|").toUtf8() + data.bodyCode.toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(objectIdLength));
    return {QJsonObject{{QStringLiteral("_id"), id},
                        {QStringLiteral("defaultProfile"), profileName},
                        {QStringLiteral("store"), QJsonObject{{profileName, store}}},
                        {QStringLiteral("startDate"), startText},
                        {QStringLiteral("created_at"), startText},
                        {QStringLiteral("mills"), start.isValid() ? start.toMSecsSinceEpoch() : 0},
                        {QStringLiteral("units"), QStringLiteral("mmol")},
                        {QStringLiteral("enteredBy"), enteredBy}}};
}

Files files(const PumpRecords &data, const ExchangeRecords &records)
{
    Files files;
    files.summary = commonSummary(QStringLiteral("Nightscout"), records);
    files.treatments = treatments(records, &files.summary);
    files.profile = profile(data, records, &files.summary);
    return files;
}

} // namespace NightscoutExport
