#pragma once

#include "severalselects.h"

#include <QString>

class PumpDatabase;

// Whether the store holds the pump: a row of it in any of the seven tables. The one definition
// for every caller (a download, a copy, a report), so that a pump that lost a row (a file written
// elsewhere or edited by hand) is still that pump, never a new one to be stored again beside it.
// False when the read fails: *stored is then not set, and nothing may be taken for "absent".
bool pumpStored(PumpDatabase &db, const QString &bodyCode, bool *stored);

// The same question as one select of several read together, and its answer: false when the
// answer holds none.
BoundSelect pumpStoredSelect(const QString &bodyCode);
bool storedIn(const SelectAnswer &answer, bool *stored);
