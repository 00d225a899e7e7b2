#include "pumpstatements.h"

#include "logtables.h"
#include "pumptables.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QStringList>

namespace PumpStatements {

static const PumpTables::Table &tableNamed(const QString &name)
{
    for (const auto &table : PumpTables::all())
        if (table.name == name)
            return table;
    qFatal("unknown pump table");
}

QString selectAllParameters()
{
    return QStringLiteral("select * from 仪器参数");
}

static bool onServer(DatabaseUrl::Backend backend)
{
    return backend == DatabaseUrl::Backend::Server;
}

// The server has no rowid. Its row address follows insertion order until vacuum lets a new row
// reuse the space of deleted ones; then such a row sorts among the older ones.
static QString insertionOrder(DatabaseUrl::Backend backend)
{
    return onServer(backend) ? QStringLiteral("ctid") : QStringLiteral("rowid");
}

// The server would sort by the locale's collation; the file sorts bytes.
static QString bodyCodeOrder(const QString &column, DatabaseUrl::Backend backend)
{
    return onServer(backend) ? column + QStringLiteral(" collate \"C\"") : column;
}

// The distinct codes of a record table, one index step per pump rather than a walk over every
// record: a store holds far more records than pumps.
static QString distinctCodesByIndex(const QString &table, const QString &name)
{
    return QStringLiteral("%2(code) as (select min(机身码) from \"%1\" union all "
                          "select (select min(机身码) from \"%1\" where 机身码 > code) from %2 where code is not null)")
        .arg(table, name);
}

QString selectStoredBodyCodes(DatabaseUrl::Backend backend)
{
    // The parameters rows in the order they were stored: ordered by nothing, the planner may read
    // the body-code index and sort the codes.
    QStringList walks;
    QStringList others{QStringLiteral("select 机身码 from \"%1\"").arg(PumpTables::basalRates),
                       QStringLiteral("select 机身码 from \"%1\"").arg(PumpTables::registration)};
    for (const QString &table : {PumpTables::bolusRecords, PumpTables::dailyTotalRecords, PumpTables::primingRecords,
                                 PumpTables::alarmRecords}) {
        const QString name = QStringLiteral("codes%1").arg(walks.size());
        walks << distinctCodesByIndex(table, name);
        others << QStringLiteral("select code from %1").arg(name);
    }
    return QStringLiteral("with recursive %1 "
                          "select 机身码 from (select 机身码, 0 as part, %2 as place from 仪器参数 "
                          "union all select code, 1, null from (select 机身码 as code from (%3) u) o "
                          "where code is not null and not exists (select 1 from 仪器参数 p where p.机身码 = o.code)) s "
                          "order by part, place, %4")
        .arg(walks.join(QStringLiteral(", ")), insertionOrder(backend), others.join(QStringLiteral(" union ")),
             bodyCodeOrder(PumpTables::bodyCodeColumn, backend));
}

QString selectPatients(DatabaseUrl::Backend backend)
{
    // A pump with no registration row still gets a row; with several, the newest one speaks.
    if (onServer(backend))
        return QStringLiteral("select distinct on (p.机身码 collate \"C\") p.机身码, r.使用者, r.性别, r.年龄, r.下载时间 "
                              "from (select distinct 机身码 from 仪器参数) p "
                              "left join 仪器登记 r on r.机身码 = p.机身码 "
                              "order by p.机身码 collate \"C\", r.下载时间 desc nulls last");
    return QStringLiteral("select p.机身码, r.使用者, r.性别, r.年龄, max(r.下载时间) "
                          "from (select distinct 机身码 from 仪器参数) p "
                          "left join 仪器登记 r on r.机身码 = p.机身码 "
                          "group by p.机身码");
}

QString countRecordsPerPump(const QString &table, DatabaseUrl::Backend backend)
{
    // Grouping on the body-code index yields one pump at a time, so the rows can be read in slices.
    if (onServer(backend))
        return QStringLiteral("select 机身码, count(*) from \"%1\" group by 机身码 order by %2")
            .arg(tableNamed(table).name, bodyCodeOrder(PumpTables::bodyCodeColumn, backend));
    return QStringLiteral("select 机身码, count(*) from \"%1\" group by 机身码").arg(tableNamed(table).name);
}

QString selectParameters()
{
    return QStringLiteral("select * from 仪器参数 where 机身码=?");
}

QString selectBasalRates()
{
    return QStringLiteral("select * from 仪器参数24时段基础率 where 机身码=?");
}

QString selectRegistration(DatabaseUrl::Backend backend)
{
    // Files of older versions or of two workstations may hold several rows: the newest download's
    // is the pump's identity, so it comes first (of equal times, the one stored later).
    return QStringLiteral("select * from 仪器登记 where 机身码=? order by 下载时间 desc, %1 desc").arg(insertionOrder(backend));
}

QString selectRecords(const QString &table, DatabaseUrl::Backend backend)
{
    return QStringLiteral("select * from \"%1\" where 机身码=? order by 序号, %2").arg(tableNamed(table).name, insertionOrder(backend));
}

QString selectInRowOrder(const QString &table, DatabaseUrl::Backend backend)
{
    return QStringLiteral("select * from \"%1\" where 机身码=? order by %2").arg(tableNamed(table).name, insertionOrder(backend));
}

QString updateRegistration()
{
    return QStringLiteral("update 仪器登记 set 性别=?,身高=?,年龄=?,体重=?,使用者=? where 机身码=?");
}

QString insertInto(const QString &table)
{
    QStringList marks;
    for (qsizetype i = 0; i < tableNamed(table).columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("insert into %1 values(%2)").arg(table, marks.join(QLatin1Char(',')));
}

QString deleteFrom(const QString &table)
{
    return QStringLiteral("delete from %1 where 机身码=?").arg(tableNamed(table).name);
}

QString bodyCodeFilter(const QSqlDatabase &db, const QString &bodyCode)
{
    QSqlField field(PumpTables::bodyCodeColumn, QMetaType(QMetaType::QString));
    field.setValue(bodyCode);
    return PumpTables::bodyCodeColumn + QLatin1Char('=') + db.driver()->formatValue(field);
}

QString createTable(const QString &table)
{
    QStringList columns;
    for (const QString &column : tableNamed(table).columns) {
        const bool numeric = column == PumpTables::recordNumberColumn;
        columns << QStringLiteral("\"%1\" %2").arg(column, numeric ? QStringLiteral("INTEGER") : QStringLiteral("TEXT"));
    }
    return QStringLiteral("create table if not exists \"%1\" (%2)").arg(table, columns.join(QStringLiteral(", ")));
}

QString createBodyCodeIndex(const QString &table)
{
    return QStringLiteral("create index if not exists \"%1_机身码\" on \"%1\" (机身码)").arg(table);
}

QString selectSchemaNames(DatabaseUrl::Backend backend)
{
    // The operation log's change id column is listed too, on the server only where this role may
    // write it (an older grant lists the log's columns one by one).
    if (backend == DatabaseUrl::Backend::Server)
        return QStringLiteral("select table_name from information_schema.tables where table_schema = current_schema() "
                              "union all select indexname from pg_indexes where schemaname = current_schema() "
                              "union all select '%1' from pg_attribute where attrelid = to_regclass('\"%2\"') "
                              "and attname = '%3' and not attisdropped and has_column_privilege(attrelid, attnum, 'INSERT') "
                              "union all select '%4' from pg_attribute where attrelid = to_regclass('\"%5\"') "
                              "and attname = '%6' and not attisdropped and has_column_privilege(attrelid, attnum, 'INSERT')")
            .arg(LogTables::changeIdSchemaName, LogTables::operations, LogTables::changeId, LogTables::timeZoneSchemaName,
                 LogTables::downloads, LogTables::timeZone);
    return QStringLiteral("select name from sqlite_master where type in ('table','index') "
                          "union all select '%1' from pragma_table_info('%2') where name = '%3' "
                          "union all select '%4' from pragma_table_info('%5') where name = '%6'")
        .arg(LogTables::changeIdSchemaName, LogTables::operations, LogTables::changeId, LogTables::timeZoneSchemaName,
             LogTables::downloads, LogTables::timeZone);
}

QString afterConnect(DatabaseUrl::Backend backend)
{
    // The server's side of a session whose link stalls would keep its transaction and the pump's
    // lock until its own TCP gave up (hours by default), refusing that pump to every other
    // workstation: it drops the session about as soon as this side does (see databaseurl.cpp).
    if (backend == DatabaseUrl::Backend::Server)
        return QStringLiteral("select set_config('lock_timeout', '5s', false), "
                              "set_config('tcp_user_timeout', '5000', false), "
                              "set_config('tcp_keepalives_idle', '5', false), "
                              "set_config('tcp_keepalives_interval', '2', false), "
                              "set_config('tcp_keepalives_count', '2', false)");
    return QStringLiteral("PRAGMA schema_version");
}

QString beginWrite(DatabaseUrl::Backend backend)
{
    // IMMEDIATE takes the file's write lock up front, so a busy file fails before anything is written.
    return backend == DatabaseUrl::Backend::Server ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE");
}

QString lockSchema(DatabaseUrl::Backend backend)
{
    // A key no body code's hashtext() is likely to meet, and harmless if one does.
    if (backend == DatabaseUrl::Backend::Server)
        return QStringLiteral("select pg_advisory_xact_lock(hashtext('schema of the pump tables'))");
    return {};
}

QString lockPump(DatabaseUrl::Backend backend)
{
    if (backend == DatabaseUrl::Backend::Server)
        return QStringLiteral("select pg_advisory_xact_lock(hashtext(?))");
    return {};
}

} // namespace PumpStatements
