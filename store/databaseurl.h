#pragma once

#include <QString>

// Where the program keeps its pumps: an SQLite file (the default, db.mdb here) or a PostgreSQL
// server. Never holds a password: libpq finds that itself (~/.pgpass, PGPASSFILE, PGPASSWORD, a
// service file).
struct DatabaseUrl {
    enum class Backend { Sqlite, Server };

    Backend backend = Backend::Sqlite;
    QString path = QStringLiteral("db.mdb"); // the SQLite file
    // The server's parts; empty ones are left to libpq's defaults (PGHOST, PGUSER, ...).
    QString host;
    int port = 0; // 0: libpq's default
    QString user;
    QString database;
    QString sslMode;
    // The clinic's root certificate for checking the server's (libpq's sslrootcert); empty:
    // libpq's own ~/.postgresql/root.crt.
    QString sslRootCert;
    int connectTimeoutSeconds = 5;
    // Reads only: the file is opened read-only, no table is created, nothing is changed.
    bool readOnly = false;

    // "主机 h，端口 p，数据库 d" for messages; names no password because there is none.
    QString serverDescription() const;
    // libpq connection options for QPSQL, bounding every wait.
    QString connectOptions() const;
};

struct DatabaseUrlParse {
    bool ok = false;
    DatabaseUrl url;
    QString error; // Chinese, for the user
};

// Reads postgresql://user@host:port/dbname?sslmode=...&sslrootcert=...&connect_timeout=..., postgres://...,
// sqlite:PATH or a plain path. Refuses a URL carrying a password.
DatabaseUrlParse parseDatabaseUrl(const QString &text);

// The first non-empty one of the command line's --database, PUMP_DATABASE and the saved setting.
QString chosenDatabaseText(const QString &commandLine, const QString &environment, const QString &setting);
