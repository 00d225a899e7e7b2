#pragma once

#include <QString>

// What the store tells the user about its connection, its tables and the outcome of a change.
namespace StoreTexts {

inline const QString notConnected = QStringLiteral("数据库连接尚未建立");

inline QString missingTable(const QString &table)
{
    return QStringLiteral("数据库中没有数据表“%1”，且无权创建它").arg(table);
}

inline QString changeNotLoggable(const QString &table)
{
    return missingTable(table) + QStringLiteral("；为使每次改动都有记录，未作任何改动");
}

inline const QString commitLostNotSaved =
    QStringLiteral("与数据库服务器的连接在提交时断开了；重新连接后查明：未保存。请再试一次。");
inline const QString commitLostFound = QStringLiteral("与数据库服务器的连接在提交时断开了；重新连接后查明：已保存。");
inline const QString commitLostUnknown =
    QStringLiteral("与数据库服务器的连接在提交时断开了，无法确定改动是否已保存。"
                   "请在连接恢复后查看这台泵的记录，再决定是否重做。");

inline const QString failedSeparator = QStringLiteral("：");

} // namespace StoreTexts
