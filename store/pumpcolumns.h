#pragma once

// Column positions of the seven tables. Inserts give every column in this order and reads take
// columns by position, so these are the one place that knows where a value sits.

// 仪器参数, one row per pump.
namespace ParameterColumn {
enum Column : int {
    BodyCode,         // 机身码
    SystemTime,       // 系统时间
    BoxVolume,        // 装药量
    InfuseMode,       // 输注模式
    TempBasalPercent, // 临时基础率
    TempBasalMinutes, // 临时基础执行时间
    DayInfused,       // 日已输注量
    ParamWord48,      // 参数48
    ParamByte50,      // 参数50
    MaxBasal,         // 基础量限制值
    MaxBolus,         // 餐前量限制值
    MaxDaily,         // 日总量限制值
    ParamByte56,      // 参数56
    InsulinCoef,      // 胰岛素敏感系数
    BolusSetting,     // 大剂量设定值
    ChoCoef,          // CHO系数
    TargetBlood,      // 目标血糖值
    Count
};
} // namespace ParameterColumn

// 仪器参数24时段基础率, one row per pump.
namespace BasalColumn {
inline constexpr int periods = 24;
enum Column : int {
    BodyCode,        // 机身码
    Spare,           // 备用, always the empty text
    FirstPeriod,     // 时段1; 时段N is FirstPeriod + N - 1
    Count = FirstPeriod + periods
};
} // namespace BasalColumn

// 仪器登记, one row per pump.
namespace RegistrationColumn {
enum Column : int {
    BodyCode,     // 机身码
    Sex,          // 性别
    Height,       // 身高
    Age,          // 年龄
    Weight,       // 体重
    DownloadTime, // 下载时间
    UserName,     // 使用者
    Count
};
} // namespace RegistrationColumn

// The four record tables, one row per record.
namespace RecordColumn {
enum Column : int {
    BodyCode, // 机身码
    Number,   // 序号, the record's number within its download and table
    Date,     // 日期
    Time,     // 时间
    Value,    // 输注量 / 日总量 / 排气量 / 报警内容
    Count
};
} // namespace RecordColumn
