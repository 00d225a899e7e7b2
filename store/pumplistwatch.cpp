#include "pumplistwatch.h"

#include "storebackend.h"

const QString PumpListWatch::channel = QStringLiteral("pump_changes");

namespace {
// Long enough to gather a save's journal and file writes into one re-read, short enough to feel live.
constexpr int settleMs = 250;
} // namespace

PumpListWatch::PumpListWatch(std::shared_ptr<PumpStore> store, QObject *parent) : QObject(parent), m_database(std::move(store))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, &PumpListWatch::changed);
    m_database.open();
    m_source = m_database.backend().watchPumpList(*this, m_database);
}

void PumpListWatch::settle()
{
    // Not restarted by each change, so that a long run of saves still shows as it goes.
    if (!m_settle.isActive())
        m_settle.start();
}
