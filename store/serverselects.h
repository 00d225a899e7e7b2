#pragma once

#include "severalselects.h"

class QSqlDatabase;
class QSqlError;

// Sends every select to a server's session in one message and reads every answer, through libpq
// itself (the SQL driver keeps a message's first result only). The values are bound as parameters,
// never written into the statement. When any select is refused or the session is lost, *error says
// why as the driver words a failure, and *answers holds only the answers that came before it (the
// server ran none of the selects after a refused one). False too when db holds no server session.
bool readServerSelects(const QSqlDatabase &db, const QList<BoundSelect> &selects, QList<SelectAnswer> *answers,
                       QSqlError *error);
