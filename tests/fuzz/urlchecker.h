#pragma once

#include <QByteArrayView>
#include <QString>

// Reads arbitrary bytes (UTF-8) as a database URL and checks:
// - accepted exactly when there is no error text;
// - a server URL whose user part carries a ":" before the "@", or with any query item other than
//   sslmode, sslrootcert and connect_timeout, is refused;
// - the same URL with a password put into its user part, or a password item into its query, is
//   refused, and the message does not repeat the password;
// - an accepted server URL, written back from its parts, reads to the same parts, and its
//   connection options, read as libpq reads them, are only the program's own (no password) and
//   give back the root certificate's path, which comes only with a mode that checks the server;
//   an accepted file reads back from "sqlite:" and its path.
QString checkDatabaseUrl(QByteArrayView input);
