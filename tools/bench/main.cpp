#include <QApplication>

#include <benchmark/benchmark.h>

// A widget application, so the panel benchmarks can build real widgets (offscreen works).
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
