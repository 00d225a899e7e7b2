#pragma once

#include <QStringList>

class PumpDatabase;

// Every stored pump's body code (see pumpstored.h: a row in any of the seven tables), for a
// pump selector: the codes of 仪器参数 in the order they were stored, duplicates kept, then the
// pumps that have no parameters row (a file edited by hand), in body-code order. False when the
// read fails; *codes is then empty.
bool readStoredBodyCodes(PumpDatabase &db, QStringList *codes);
