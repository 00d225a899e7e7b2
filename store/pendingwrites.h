#pragma once

#include <QString>

// The statements of a server's open change whose answers nobody waits for, already written in by
// the driver's formatting: they go together as one message before the change's next read or its
// COMMIT, so that a change costs a few round trips whatever it writes. One that fails there
// fails the change as it would have alone: the server runs none of the message after it, and the
// transaction rolls back whole.
namespace PendingWrites {

// A statement, or several separated by ";".
void add(const QString &statements);
bool isEmpty();
// Whether one message should not grow any further.
bool full();
// The statements held, followed by last when given, as one text; none are held afterwards.
QString takeWith(const QString &last = {});
void clear();

} // namespace PendingWrites
