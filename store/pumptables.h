#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The seven tables; column order is binding because inserts and reads go by position.
namespace PumpTables {

inline const QString parameters = QStringLiteral("仪器参数");
inline const QString basalRates = QStringLiteral("仪器参数24时段基础率");
inline const QString registration = QStringLiteral("仪器登记");
inline const QString bolusRecords = QStringLiteral("餐前大剂量输注记录");
inline const QString dailyTotalRecords = QStringLiteral("日输注总量记录");
inline const QString primingRecords = QStringLiteral("装药排气记录");
inline const QString alarmRecords = QStringLiteral("报警记录");

inline const QString bodyCodeColumn = QStringLiteral("机身码");
// What the tables call an empty text: stored as '' (a null QString would be bound as NULL).
inline const QString emptyText = QStringLiteral("");

// The one numeric column, in the record tables.
inline const QString recordNumberColumn = QStringLiteral("序号");

struct Table {
    QString name;
    QStringList columns;
};

// All seven tables with their columns in binding order.
const QList<Table> &all();

// The seven tables in the order in which a pump's rows are deleted.
const QStringList &deleteOrder();

} // namespace PumpTables
