// pumpserverbench: the program's statements on a PostgreSQL server against plain libpq.
// The server is the one PUMP_BENCH_DATABASE names (default: libpq's PG* variables), e.g.
//   pg_virtualenv -t bash -c 'build-rel/tools/serverbench/pumpserverbench'

#include "serverdata.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char **argv)
{
    // The refresh benchmark builds the real panel; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DatabaseUrlParse chosen = ServerData::benchDatabase();
    if (!chosen.ok || chosen.url.backend != DatabaseUrl::Backend::Server) {
        std::fprintf(stderr, "PUMP_BENCH_DATABASE: a postgresql:// URL is needed\n");
        return 2;
    }
    if (!ServerData::prepare(ServerData::freshStore()))
        return 3;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
