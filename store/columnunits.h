#pragma once

#include "pumpcolumns.h"
#include "pumptables.h"

#include <QString>
#include <QStringList>

// The unit of each number the pump stores, shown next to the number wherever the user reads it:
// a number without its unit is misread. The pump defines no unit for glucose; Chinese clinics
// read it in mmol/L.
namespace ColumnUnits {

inline const QString insulin = QStringLiteral("U");
inline const QString basalRate = QStringLiteral("U/h");
inline const QString percent = QStringLiteral("%");
inline const QString minutes = QStringLiteral("分钟");
inline const QString glucose = QStringLiteral("mmol/L");
inline const QString carbohydrate = QStringLiteral("g/U");
inline const QString sensitivity = QStringLiteral("mmol/L/U");
inline const QString height = QStringLiteral("厘米");
inline const QString weight = QStringLiteral("千克");
inline const QString age = QStringLiteral("岁");

// The unit of a column of 仪器参数; empty for texts and values without one.
inline QString parameter(int column)
{
    switch (column) {
    case ParameterColumn::BoxVolume:
    case ParameterColumn::DayInfused:
    case ParameterColumn::MaxBolus:
    case ParameterColumn::MaxDaily:
    case ParameterColumn::BolusSetting: return insulin;
    case ParameterColumn::MaxBasal: return basalRate;
    case ParameterColumn::TempBasalPercent: return percent;
    case ParameterColumn::TempBasalMinutes: return minutes;
    case ParameterColumn::TargetBlood: return glucose;
    case ParameterColumn::ChoCoef: return carbohydrate;
    case ParameterColumn::InsulinCoef: return sensitivity;
    default: return {};
    }
}

// The unit of a record table's value column: an amount of insulin, but for the alarm's name.
inline QString recordValue(const QString &table)
{
    return table == PumpTables::alarmRecords ? QString() : insulin;
}

// A column heading with its unit: "日总量（U）"; the name alone without a unit.
inline QString heading(const QString &name, const QString &unit)
{
    return unit.isEmpty() ? name : QStringLiteral("%1（%2）").arg(name, unit);
}

// A number with its unit: "12.5 U", and as Chinese writes them "100%", "30分钟"; an empty value
// stays empty.
inline QString withUnit(const QString &value, const QString &unit)
{
    if (value.isEmpty() || unit.isEmpty())
        return value;
    const bool latin = unit.front().unicode() < 0x80 && unit != percent;
    return latin ? QStringLiteral("%1 %2").arg(value, unit) : value + unit;
}

// A table's column names as headings, each number's column with its unit.
QStringList headings(const QString &table, const QStringList &columns);

} // namespace ColumnUnits
