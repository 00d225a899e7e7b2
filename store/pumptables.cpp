/*
 * Builds the column lists of the pump tables and the order for deleting from them, and hands out
 * references to them. Rows are inserted and read by position, so moving a column here sends values
 * into the wrong column. The lists are separate: a table added to one has to be added to the other
 * by hand.
 */
#include "pumptables.h"

namespace PumpTables {

static QStringList recordColumns(const QString &valueColumn)
{
    return {bodyCodeColumn, recordNumberColumn, QStringLiteral("日期"), QStringLiteral("时间"), valueColumn};
}

static QStringList basalColumns()
{
    // Gives 26 columns: the body code, 备用, then 时段1 to 时段24.
    QStringList columns{bodyCodeColumn, QStringLiteral("备用")};
    for (int period = 1; period <= 24; ++period)
        columns << QStringLiteral("时段%1").arg(period);
    return columns;
}

const QList<Table> &all()
{
    // Built on the first call, once even if threads race, so the returned reference stays valid
    // until the program ends.
    static const QList<Table> tables{
        {parameters,
         {bodyCodeColumn, QStringLiteral("系统时间"), QStringLiteral("装药量"), QStringLiteral("输注模式"),
          QStringLiteral("临时基础率"), QStringLiteral("临时基础执行时间"), QStringLiteral("日已输注量"),
          QStringLiteral("参数48"), QStringLiteral("参数50"), QStringLiteral("基础量限制值"),
          QStringLiteral("餐前量限制值"), QStringLiteral("日总量限制值"), QStringLiteral("参数56"),
          QStringLiteral("胰岛素敏感系数"), QStringLiteral("大剂量设定值"), QStringLiteral("CHO系数"),
          QStringLiteral("目标血糖值")}},
        {basalRates, basalColumns()},
        {registration,
         {bodyCodeColumn, QStringLiteral("性别"), QStringLiteral("身高"), QStringLiteral("年龄"),
          QStringLiteral("体重"), QStringLiteral("下载时间"), QStringLiteral("使用者")}},
        {bolusRecords, recordColumns(QStringLiteral("输注量"))},
        {dailyTotalRecords, recordColumns(QStringLiteral("日总量"))},
        {primingRecords, recordColumns(QStringLiteral("排气量"))},
        {alarmRecords, recordColumns(QStringLiteral("报警内容"))},
    };
    return tables;
}

const QStringList &deleteOrder()
{
    static const QStringList order{parameters,   alarmRecords, bolusRecords,  dailyTotalRecords,
                                   basalRates,   registration, primingRecords};
    return order;
}

} // namespace PumpTables
