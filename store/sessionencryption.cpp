/*
 * Asks PostgreSQL how the current session is protected and words the answer for the user. A failed
 * query or an empty result gives the default struct, which reads as unknown rather than
 * unencrypted.
 */
#include "sessionencryption.h"

#include <QSqlQuery>

QString encryptionText(const SessionEncryption &encryption)
{
    if (!encryption.known)
        return QStringLiteral("无法得知连接是否加密");
    if (!encryption.encrypted)
        return QStringLiteral("未加密");
    if (encryption.protocol.isEmpty())
        return QStringLiteral("已加密");
    // The server names it "TLSv1.3"; people read "TLS 1.3".
    QString protocol = encryption.protocol;
    protocol.replace(QStringLiteral("TLSv"), QStringLiteral("TLS "));
    return QStringLiteral("已加密（%1）").arg(protocol);
}

SessionEncryption sessionEncryption(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    // pg_stat_ssl has a row per backend; the pid picks this session's own.
    if (!query.exec(QStringLiteral("SELECT ssl, version FROM pg_stat_ssl WHERE pid = pg_backend_pid()")) || !query.next())
        return {};
    return {true, query.value(0).toBool(), query.value(1).toString()};
}
