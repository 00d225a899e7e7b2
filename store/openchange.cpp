#include "openchange.h"

namespace {

struct State {
    bool open = false;
    QString failure;
};

State &state()
{
    // A work thread's change is its own (StoreThread).
    thread_local State current;
    return current;
}

} // namespace

namespace OpenChange {

bool isOpen()
{
    return state().open;
}

void begin()
{
    state() = State{true, {}};
}

void end()
{
    state() = State{};
}

void noteFailure(const QString &error)
{
    if (state().open && state().failure.isEmpty())
        state().failure = error;
}

QString failure()
{
    return state().failure;
}

} // namespace OpenChange
