#include "benchdata.h"
#include "largestore.h"
#include "patientlistdialog.h"
#include "pumpstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int pumps = 10000;
constexpr int recordsPerTable = 100;

bool counting(const PatientListDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text().contains(QStringLiteral("正在统计"));
}

} // namespace

// From opening the patient list to the list on screen; the record counts are still to come.
static void BM_PatientListShown(benchmark::State &state)
{
    LargeStore::use(pumps, recordsPerTable);
    const std::shared_ptr<PumpStore> store = freshStore();
    for (auto _ : state) {
        PatientListDialog dialog(store);
        dialog.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (dialog.findChild<QTableView *>()->model()->rowCount() != pumps)
            state.SkipWithError("list incomplete");
        state.PauseTiming();
        while (counting(dialog))
            QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PatientListShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// From opening the patient list until every count is in, and the longest the window waited for
// its event loop meanwhile.
static void BM_PatientListCounted(benchmark::State &state)
{
    LargeStore::use(pumps, recordsPerTable);
    const std::shared_ptr<PumpStore> store = freshStore();
    qint64 longestStep = 0;
    for (auto _ : state) {
        PatientListDialog dialog(store);
        dialog.show();
        while (counting(dialog)) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents();
            longestStep = std::max(longestStep, step.nsecsElapsed());
        }
    }
    state.counters["longest_step_ms"] = double(longestStep) / 1e6;
}
BENCHMARK(BM_PatientListCounted)->Unit(benchmark::kMillisecond)->UseRealTime();
