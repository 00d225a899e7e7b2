#include "downloadsave.h"
#include "pgsession.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "pumptables.h"
#include "samplepumps.h"
#include "serverdata.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

namespace {

// The total over four record kinds; a sample pump is asked for a quarter of it, 10000 / 4 = 2500
// of each kind.
constexpr int recordCount = 10000;

// Decoded on the first call and kept for the whole process, so the rows inserted and the code
// deleted belong to the same pump.
const DownloadedData &download()
{
    static const DownloadedData data = decodedDownload(PumpEncoder::samplePump(recordCount / 4));
    return data;
}

// The seven tables' rows of the download, as the save writes them, by table.
QList<QPair<QString, QList<QVariantList>>> rowsByTable()
{
    const DownloadedData &data = download();
    const QDateTime now = QDateTime::currentDateTime();
    return {
        {PumpTables::parameters, {parameterRow(data)}},
        {PumpTables::basalRates, {basalRow(data)}},
        {PumpTables::registration, {registrationRow(data, QStringLiteral("张三"), now)}},
        {PumpTables::bolusRecords, recordRows(data.bodyCode, data.bolusRecords, false)},
        {PumpTables::dailyTotalRecords, recordRows(data.bodyCode, data.dailyTotalRecords, false)},
        {PumpTables::primingRecords, recordRows(data.bodyCode, data.primingRecords, false)},
        {PumpTables::alarmRecords, recordRows(data.bodyCode, data.alarmRecords, true)},
    };
}

} // namespace

// The program's save of a new pump on the server: one transaction, the pump's lock, every row,
// the operation log's line.
// range(0): records per kind.
static void BM_ServerSaveDownload(benchmark::State &state)
{
    const DownloadedData data = decodedDownload(PumpEncoder::samplePump(int(state.range(0))));
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    PumpDatabase db(store);
    db.open();
    for (auto _ : state) {
        state.PauseTiming();
        ServerData::removePumps(store, {data.bodyCode});
        state.ResumeTiming();
        if (!saveDownload(db, data, QStringLiteral("张三"), StoredPump::Absent, QDateTime::currentDateTime()))
            state.SkipWithError(qPrintable(db.lastError()));
    }
    state.counters["records"] = double(4 * state.range(0));
}
BENCHMARK(BM_ServerSaveDownload)->Arg(10)->Arg(2000)->Arg(recordCount / 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same rows through libpq, one prepared statement per table, one transaction.
static void BM_ServerPlainInsert(benchmark::State &state)
{
    const auto tables = rowsByTable();
    QList<QList<QList<QByteArray>>> values;
    for (const auto &[table, rows] : tables) {
        QList<QList<QByteArray>> texts;
        for (const QVariantList &row : rows) {
            QList<QByteArray> text;
            for (const QVariant &value : row)
                text << value.toString().toUtf8();
            texts << text;
        }
        values << texts;
    }
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    PgSession session;
    for (auto _ : state) {
        state.PauseTiming();
        ServerData::removePumps(store, {download().bodyCode});
        state.ResumeTiming();
        bool ok = session.exec("BEGIN");
        for (qsizetype t = 0; t < tables.size(); ++t) {
            const QByteArray name = "insert" + QByteArray::number(t);
            QStringList marks;
            for (qsizetype c = 0; c < values.at(t).first().size(); ++c)
                marks << QStringLiteral("$%1").arg(c + 1);
            ok = ok && session.prepare(name, QStringLiteral("insert into %1 values(%2)").arg(tables.at(t).first, marks.join(',')).toUtf8(),
                                       int(marks.size()));
            for (const QList<QByteArray> &row : values.at(t))
                ok = ok && session.execPrepared(name, row);
        }
        ok = ok && session.exec("COMMIT");
        if (!ok)
            state.SkipWithError("plain insert failed");
        state.PauseTiming();
        session.exec("DEALLOCATE ALL");
        state.ResumeTiming();
    }
    state.counters["records"] = recordCount;
}
BENCHMARK(BM_ServerPlainInsert)->Unit(benchmark::kMillisecond)->UseRealTime();
