#pragma once

#include "pumpencoder.h"

#include <QJsonObject>
#include <QString>

// A pump described in JSON, with the raw values it sends (tenths where the pump counts tenths).
// Clock and record times are "yy-mm-dd hh:mm", each pair the two hex digits of one BCD byte.
// Fields left out keep their default; a wrong field is named in *error.
//
// {"bodyCode": "12345678901", "clock": "12-05-23 14:30", "boxVolume": 1500, "infuseMode": 1,
//  "basalRates": [6, 6, ... 24 values], "bolusRecords": [{"at": "12-05-23 14:30", "value": 125}], ...}
bool pumpFromJson(const QJsonObject &json, SimPump *pump, QString *error);
QJsonObject pumpToJson(const SimPump &pump);
