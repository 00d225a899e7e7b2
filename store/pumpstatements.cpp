#include "pumpstatements.h"

#include "pumptables.h"
#include "storebackend.h"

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

// The distinct codes of a record table, one index step per pump rather than a walk over every
// record: a store holds far more records than pumps.
static QString distinctCodesByIndex(const QString &table, const QString &name)
{
    return QStringLiteral("%2(code) as (select min(机身码) from \"%1\" union all "
                          "select (select min(机身码) from \"%1\" where 机身码 > code) from %2 where code is not null)")
        .arg(table, name);
}

QString selectStoredBodyCodes(const StoreBackend &backend)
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
        .arg(walks.join(QStringLiteral(", ")), backend.insertionOrder(), others.join(QStringLiteral(" union ")),
             backend.bodyCodeOrder(PumpTables::bodyCodeColumn));
}

QString selectParameters()
{
    return QStringLiteral("select * from 仪器参数 where 机身码=?");
}

QString selectBasalRates()
{
    return QStringLiteral("select * from 仪器参数24时段基础率 where 机身码=?");
}

QString selectRegistration(const StoreBackend &backend)
{
    // Files of older versions or of two workstations may hold several rows: the newest download's
    // is the pump's identity, so it comes first (of equal times, the one stored later).
    return QStringLiteral("select * from 仪器登记 where 机身码=? order by 下载时间 desc, %1 desc").arg(backend.insertionOrder());
}

QString selectRecords(const QString &table, const StoreBackend &backend)
{
    return QStringLiteral("select * from \"%1\" where 机身码=? order by 序号, %2").arg(tableNamed(table).name, backend.insertionOrder());
}

QString selectInRowOrder(const QString &table, const StoreBackend &backend)
{
    return QStringLiteral("select * from \"%1\" where 机身码=? order by %2").arg(tableNamed(table).name, backend.insertionOrder());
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

} // namespace PumpStatements
