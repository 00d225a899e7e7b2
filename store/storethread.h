#pragma once

#include <functional>
#include <memory>

class PumpStore;

// Store work on a thread of its own, so that the window goes on drawing itself while a server
// takes its time. Qt's connections belong to the thread that made them: the work's thread gets a
// store of its own for the same database (PumpStore::forWork), on a connection with the shared
// connection's settings under a name of its own, and every PumpDatabase made on that thread uses
// it. The connection is closed and removed when the work ends.
namespace StoreThread {

// Runs work on a new thread and turns the calling thread's event loop, user input held back,
// until it ends. Every PumpDatabase the work uses must be made inside it. The work's own waits
// are bounded by the store (the busy timeout of a file, the answer bound and the connect timeout
// of a server).
void run(const std::function<void()> &work);
// The same for store's work: work is given the store of its thread (PumpStore::forWork), on which
// it makes its handles.
void run(const std::shared_ptr<PumpStore> &store,
         const std::function<void(const std::shared_ptr<PumpStore> &work)> &work);

} // namespace StoreThread
