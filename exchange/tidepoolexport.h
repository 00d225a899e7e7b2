#pragma once

#include "exchangerecords.h"
#include "exchangesummary.h"

#include <QJsonArray>

struct PumpRecords;

// The data model of the Tidepool platform as one JSON array: an upload, the pump's settings,
// a bolus per bolus and a device event per priming and alarm.
namespace TidepoolExport {
inline const QString manufacturer = QStringLiteral("胰岛素泵");
inline const QString model = QStringLiteral("胰岛素泵数据下载软件 V2.01");

QJsonArray data(const PumpRecords &pump, const ExchangeRecords &records, ExchangeSummary *summary);
} // namespace TidepoolExport
