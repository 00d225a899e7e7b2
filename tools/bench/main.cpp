#include "processmemory.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// A widget application, so the panel benchmarks can build real widgets (offscreen works).
int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], measureChildOption) == 0)
        return runMeasuredChild(argv + 2);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
