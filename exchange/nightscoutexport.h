#pragma once

#include "exchangerecords.h"
#include "exchangesummary.h"

#include <QJsonArray>

struct PumpRecords;

// The two files a Nightscout site takes through its API: treatments (boluses, site changes,
// alarms) and the profile (basal rates, carb ratio, sensitivity, target).
namespace NightscoutExport {
inline const QString treatmentsFile = QStringLiteral("treatments.json");
inline const QString profileFile = QStringLiteral("profile.json");
inline const QString enteredBy = QStringLiteral("胰岛素泵数据下载软件");
inline const QString profileName = QStringLiteral("泵设置");
// The pump keeps no insulin action time; the site's user can change it.
inline constexpr double defaultDiaHours = 4;

QJsonArray treatments(const ExchangeRecords &records, ExchangeSummary *summary);
QJsonArray profile(const PumpRecords &data, const ExchangeRecords &records, ExchangeSummary *summary);
// Both, with one summary.
struct Files {
    QJsonArray treatments;
    QJsonArray profile;
    ExchangeSummary summary;
};
Files files(const PumpRecords &data, const ExchangeRecords &records);
} // namespace NightscoutExport
