#pragma once

#include <QString>

// The throwaway PostgreSQL cluster the server tests run on (pg_virtualenv's), found from libpq's
// PG* variables and pg_lsclusters, and stopped or started with pg_ctlcluster.
class ServerCluster
{
public:
    ServerCluster();

    // Empty when the cluster can be controlled; otherwise why not (then a test skips).
    QString missing() const { return m_missing; }
    // "stop" (fast: sessions are ended, open transactions rolled back), "start" or "restart".
    bool control(const QString &action) const;

private:
    QString m_version;
    QString m_name;
    QString m_missing;
};
