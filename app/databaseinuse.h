#pragma once

#include "databaseurl.h"

#include <QProcessEnvironment>
#include <QString>

// The status bar's name of the database in use: "数据库：/path/db.mdb" or
// "数据库：pump_rw@server/pumps". A server's parts the address leaves out are named as libpq fills
// them from environment (PGUSER, PGHOST, PGPORT, PGDATABASE); a host it leaves to its default is
// this machine. Names no password, as an address holds none.
QString databaseInUseText(const DatabaseUrl &url, const QProcessEnvironment &environment);
