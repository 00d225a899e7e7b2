#include "serverdata.h"

#include "logtables.h"
#include "pgsession.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storedbodycodes.h"
#include "pumptables.h"

#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>

namespace ServerData {

// Pump 0 is 20000000000 and pump 999 is 20000000999. With eleven digits throughout, text order
// equals number order, which the between in storedPumps relies on.
QByteArray codeOf(int pump)
{
    return QByteArray::number(20000000000LL + pump);
}

DatabaseUrlParse benchDatabase()
{
    return parseDatabaseUrl(qEnvironmentVariable("PUMP_BENCH_DATABASE", QStringLiteral("postgresql://")));
}

std::shared_ptr<PumpStore> freshStore()
{
    QSqlDatabase::database(PumpDatabase::connectionName, false).close();
    QSqlDatabase::removeDatabase(PumpDatabase::connectionName);
    return std::make_shared<PumpStore>(benchDatabase().url);
}

bool prepare(const std::shared_ptr<PumpStore> &store)
{
    PumpDatabase db(store);
    db.open();
    const QString problem = db.unusableReason();
    if (!problem.isEmpty())
        std::fprintf(stderr, "%s\n", qUtf8Printable(problem));
    return problem.isEmpty();
}

void removePumps(const std::shared_ptr<PumpStore> &store, const QStringList &bodyCodes)
{
    PumpDatabase db(store);
    db.open();
    for (const QString &table : PumpTables::deleteOrder() + LogTables::all())
        for (const QString &code : bodyCodes)
            db.exec(QStringLiteral("delete from %1 where 机身码=?").arg(table), {code});
}

static int storedPumps(const std::shared_ptr<PumpStore> &store, int pumps)
{
    PumpDatabase db(store);
    db.open();
    QStringList codes;
    if (!readStoredBodyCodes(db, &codes))
        return -1;
    const QString first = QString::fromLatin1(codeOf(0));
    const QString last = QString::fromLatin1(codeOf(pumps - 1));
    return int(std::count_if(codes.cbegin(), codes.cend(),
                             [&](const QString &code) { return code >= first && code <= last; }));
}

// Each text is preceded by a tab, so the result can follow the code directly.
static QByteArray texts(int count, const QByteArray &text)
{
    QByteArray row;
    for (int i = 0; i < count; ++i)
        row += '\t' + text;
    return row;
}

bool ensureLargeSet(const std::shared_ptr<PumpStore> &store, int pumps, int recordsPerTable)
{
    if (storedPumps(store, pumps) == pumps)
        return true;
    std::fprintf(stderr, "building %d pumps x %d records per table on the server...\n", pumps, recordsPerTable);
    PgSession session;
    if (!session.ok())
        return false;
    QByteArray parameters, basal, registration;
    for (int pump = 0; pump < pumps; ++pump) {
        const QByteArray code = codeOf(pump);
        parameters += code + texts(16, "12.5") + '\n';
        basal += code + '\t' + texts(24, "0.8") + '\n';
        registration += code + "\t男\t170\t45\t65\t2024-01-01 10:00:00\t用户\n";
    }
    if (!session.copyInto("仪器参数", parameters) || !session.copyInto("仪器参数24时段基础率", basal)
        || !session.copyInto("仪器登记", registration))
        return false;
    for (const char *table : {"餐前大剂量输注记录", "日输注总量记录", "装药排气记录", "报警记录"}) {
        for (int pump = 0; pump < pumps; ++pump) {
            QByteArray records;
            for (int number = 1; number <= recordsPerTable; ++number)
                records += codeOf(pump) + '\t' + QByteArray::number(number) + "\t18年03月" + QByteArray::number(number % 28 + 10)
                         + "日\t0a时1e分\t" + QByteArray::number(number % 90) + '\n';
            if (!session.copyInto(table, records))
                return false;
        }
    }
    return session.exec("analyze");
}

} // namespace ServerData
