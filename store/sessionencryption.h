#pragma once

#include <QString>

class QSqlDatabase;

// How a server session's link is protected, as the server itself reports it (pg_stat_ssl).
struct SessionEncryption {
    bool known = false; // the server answered
    bool encrypted = false;
    QString protocol; // such as "TLSv1.3"
};

// "已加密（TLS 1.3）", "未加密", or that the server did not say.
QString encryptionText(const SessionEncryption &encryption);

// Asks the server about db's own session; db is an open server connection.
SessionEncryption sessionEncryption(const QSqlDatabase &db);
