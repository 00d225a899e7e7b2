#include "logtables.h"

namespace LogTables {

const QStringList &all()
{
    static const QStringList tables{operations, downloads, recycleBin};
    return tables;
}

const QStringList &serverColumns()
{
    static const QStringList columns{serverTime, serverUser};
    return columns;
}

QString createTable(const QString &table, const ColumnForms &forms)
{
    const QString &key = forms.key;
    const QString &filledByServer = forms.filledByServer;
    if (table == operations)
        return QStringLiteral("create table if not exists \"%1\" (编号 %2, 时间 TEXT, 工作站 TEXT, 系统用户 TEXT, 数据库用户 TEXT, "
                              "操作 TEXT, 机身码 TEXT, 说明 TEXT, %3 TEXT%4)")
            .arg(table, key, changeId, filledByServer);
    if (table == recycleBin)
        // A number once given is never given again: an entry shown at one workstation must not turn
        // into a newer one after another emptied the bin.
        return QStringLiteral("create table if not exists \"%1\" (编号 %2, 时间 TEXT, 工作站 TEXT, 系统用户 TEXT, 操作 TEXT, "
                              "机身码 TEXT, 使用者 TEXT, 行数 TEXT, 内容 TEXT)")
            .arg(table, forms.keyNeverReused);
    return QStringLiteral("create table if not exists \"%1\" (编号 %2, 机身码 TEXT, 开始时间 TEXT, 结束时间 TEXT, 工作站 TEXT, "
                          "串口 TEXT, 结果 TEXT, 字节数 INTEGER, 原始数据 %3, 已截取 INTEGER, 说明 TEXT, %4 TEXT, %5 INTEGER%6)")
        .arg(table, key, forms.bytes, timeZone, clockOffset, filledByServer);
}

QString addChangeIdColumn()
{
    return QStringLiteral("alter table \"%1\" add column %2 TEXT").arg(operations, changeId);
}

QStringList addTimeZoneColumns()
{
    return {QStringLiteral("alter table \"%1\" add column %2 TEXT").arg(downloads, timeZone),
            QStringLiteral("alter table \"%1\" add column %2 INTEGER").arg(downloads, clockOffset)};
}

} // namespace LogTables
