#pragma once

#include <QString>

class PumpDatabase;

// Connects the shared connection as db.unusableReason() does, and gives its answer, on a thread of
// its own while the calling thread's event loop turns (user input held back): the window goes on
// drawing itself while a distant server answers the connect's round trips. The connection is the
// calling thread's again afterwards, as if it had connected itself. Under Windows on the calling
// thread: lending a driver to another thread has not been tried there.
QString connectWhileDrawing(PumpDatabase &db);
