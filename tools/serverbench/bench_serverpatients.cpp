#include "patientlistdialog.h"
#include "serverdata.h"
#include "pumpstore.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTableView>

#include <benchmark/benchmark.h>

namespace {

// The refresh benchmark's data set: 1,000 pumps x 1,000 records per record table.
constexpr int pumpCount = 1000;
constexpr int recordsPerTable = 1000;

bool counting(const PatientListDialog &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("statusLabel"))->text().contains(QStringLiteral("正在统计"));
}

} // namespace

// From opening the patient list until every pump's record counts are in, on the server.
static void BM_ServerPatientList(benchmark::State &state)
{
    const std::shared_ptr<PumpStore> store = ServerData::freshStore();
    if (!ServerData::ensureLargeSet(store, pumpCount, recordsPerTable)) {
        state.SkipWithError("the large data set could not be built");
        return;
    }
    for (auto _ : state) {
        PatientListDialog dialog(store);
        dialog.show();
        while (counting(dialog))
            QCoreApplication::processEvents();
        if (dialog.findChild<QTableView *>()->model()->rowCount() < pumpCount)
            state.SkipWithError("list incomplete");
    }
}
BENCHMARK(BM_ServerPatientList)->Unit(benchmark::kMillisecond)->UseRealTime();
