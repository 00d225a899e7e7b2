#pragma once

#include <functional>
#include <memory>

class PumpStore;

// Store work on a thread of its own, so that the window goes on drawing itself while a server
// takes its time. Qt's connections belong to the thread that made them: the work's thread gets a
// store of its own for the same database (PumpStore::forWork), on a connection with the shared
// connection's settings under a name of its own, on which the work makes its handles. The
// connection is closed and removed when the work ends.
namespace StoreThread {

// Runs store's work on a new thread and turns the calling thread's event loop, user input held
// back, until it ends. work is given the store of its thread, on which it makes every
// PumpDatabase it uses. The work's own waits are bounded by the store (the busy timeout of a
// file, the answer bound and the connect timeout of a server).
void run(const std::shared_ptr<PumpStore> &store,
         const std::function<void(const std::shared_ptr<PumpStore> &work)> &work);

} // namespace StoreThread
