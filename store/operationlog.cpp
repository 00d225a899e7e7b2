#include "operationlog.h"

#include "logtables.h"
#include "pumpdatabase.h"
#include "pumplistwatch.h"
#include "workstation.h"

#include <QDateTime>
#include <QSqlQuery>

namespace OperationLog {

QString text(Operation operation)
{
    switch (operation) {
    case Operation::NewPump: return QStringLiteral("新泵保存");
    case Operation::Overwrite: return QStringLiteral("覆盖保存");
    case Operation::Merge: return QStringLiteral("合并保存");
    case Operation::Delete: return QStringLiteral("删除");
    case Operation::RegistrationUpdate: return QStringLiteral("登记更新");
    case Operation::Restore: return QStringLiteral("恢复");
    case Operation::Purge: return QStringLiteral("永久删除");
    case Operation::LegacyImport: return QStringLiteral("导入旧版数据");
    }
    return {};
}

bool append(PumpDatabase &db, Operation operation, const QString &bodyCode, const QString &detail)
{
    if (!db.requireTable(LogTables::operations))
        return false;
    // The server knows the role the change was made as; a file has no users.
    const QString databaseUser = PumpDatabase::backend() == DatabaseUrl::Backend::Server
                                     ? QStringLiteral("current_user")
                                     : QStringLiteral("''");
    QVariantList values{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                        Workstation::hostName(), Workstation::systemUser(), text(operation), bodyCode, detail};
    // Without an id the line is still written; only a lost commit's outcome cannot be looked up.
    QString changeIdColumn, changeIdValue;
    if (const QString id = db.takeChangeId(); !id.isEmpty()) {
        changeIdColumn = QStringLiteral(", ") + LogTables::changeId;
        changeIdValue = QStringLiteral(", ?");
        values << id;
    }
    const bool logged =
        db.exec(QStringLiteral("insert into 操作日志 (时间, 工作站, 系统用户, 数据库用户, 操作, 机身码, 说明%2) "
                               "values (?, ?, ?, %1, ?, ?, ?%3)")
                    .arg(databaseUser, changeIdColumn, changeIdValue),
                values);
    if (!logged || PumpDatabase::backend() != DatabaseUrl::Backend::Server)
        return logged;
    // Sent by the server only when the transaction commits: other workstations update their pump lists.
    // Its answer is not looked at, so it goes with the change's last message.
    return db.exec(QStringLiteral("select pg_notify(?, ?)"), {PumpListWatch::channel, bodyCode});
}

bool read(PumpDatabase &db, const QString &bodyCode, QList<Line> *lines)
{
    namespace Column = LogTables::OperationColumn;
    if (!db.requireTable(LogTables::operations))
        return false;
    // Sorted by key rather than 时间, which comes from each workstation's own clock.
    const QString all = QStringLiteral("select * from 操作日志 order by 编号 desc");
    const QString one = QStringLiteral("select * from 操作日志 where 机身码=? order by 编号 desc");
    const auto query = bodyCode.isEmpty() ? db.query(all) : db.query(one, {bodyCode});
    if (!query)
        return false;
    // Cleared only after the select succeeded, so a failed read leaves the caller's lines as they
    // were.
    lines->clear();
    while (query->next())
        lines->append({query->value(Column::Time).toString(), query->value(Column::Workstation).toString(),
                       query->value(Column::SystemUser).toString(), query->value(Column::DatabaseUser).toString(),
                       query->value(Column::Operation).toString(), query->value(Column::BodyCode).toString(),
                       query->value(Column::Detail).toString()});
    return true;
}

} // namespace OperationLog
