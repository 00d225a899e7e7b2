#include "benchdata.h"
#include "largestore.h"
#include "mainwindow.h"
#include "processmemory.h"
#include "pumpstore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QStringList>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {
// Records per table and pump: start-up reads the first pump's only.
constexpr int recordsPerTable = 10;
} // namespace

// From constructing the main window to the first pump shown, with range(0) pumps stored; the
// connection is opened anew each time, as at a real start.
static void BM_StartUp(benchmark::State &state)
{
    const int pumps = int(state.range(0));
    LargeStore::use(pumps, recordsPerTable);
    const std::shared_ptr<PumpStore> store = freshStore();
    double rss = 0;
    for (auto _ : state) {
        {
            MainWindow window(store);
            window.resize(1280, 800);
            window.show();
            QCoreApplication::processEvents();
            if (window.findChild<QComboBox *>()->count() != pumps)
                state.SkipWithError("selector incomplete");
            rss = residentMiB();
            state.PauseTiming();
        }
        QSqlDatabase::database(QStringLiteral("db"), false).close();
        QSqlDatabase::removeDatabase(QStringLiteral("db"));
        state.ResumeTiming();
    }
    state.counters["rss_MiB"] = rss;
}
BENCHMARK(BM_StartUp)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The selector alone with 50,000 codes, shown in a tool bar-sized window: filled one entry at a
// time and sized by its entries (range(0) == 0), or filled in one step and sized for one code.
static void BM_SelectorFill(benchmark::State &state)
{
    const bool oneStep = state.range(0) != 0;
    QStringList codes;
    for (int pump = 0; pump < 50000; ++pump)
        codes << QString::fromLatin1(LargeStore::codeOf(pump));
    for (auto _ : state) {
        QWidget window;
        auto *selector = new QComboBox(&window);
        if (oneStep) {
            selector->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            selector->setMinimumContentsLength(11);
            selector->addItems(codes);
        } else {
            for (const QString &code : codes)
                selector->addItem(code);
        }
        window.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SelectorFill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
