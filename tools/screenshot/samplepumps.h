#pragma once

#include <QString>

class PumpDatabase;

// Stores one realistic pump the way a download does: the encoder's six frames are decoded
// and saved by the program's own save path, replacing the pump if it is already stored.
// Returns its body code, or an empty text on failure (db.lastError() says why).
QString storeSamplePump(PumpDatabase &db, int seed, int recordsPerKind = 30);
