#pragma once

#include <QString>
#include <QTemporaryDir>

// The throwaway server cluster with TLS under a certificate authority made for the test with
// openssl; the server's certificate names "localhost" only. Turns TLS on when made, and undoes
// every setting it changed when destroyed, so that later tests find the cluster as it was.
class TlsCluster
{
public:
    TlsCluster();
    ~TlsCluster();
    TlsCluster(const TlsCluster &) = delete;
    TlsCluster &operator=(const TlsCluster &) = delete;

    // Empty when TLS is on; otherwise what went wrong.
    QString problem() const { return m_problem; }
    // The authority that signed the server's certificate, and one that signed nothing of it.
    QString authority() const { return m_dir.filePath(QStringLiteral("ca.crt")); }
    QString otherAuthority() const { return m_dir.filePath(QStringLiteral("other-ca.crt")); }
    // A path where no file is.
    QString missingFile() const { return m_dir.filePath(QStringLiteral("none/root.crt")); }
    // The test server's URL on host with query added, the root certificate's path encoded.
    static QString url(const QString &host, const QString &sslMode, const QString &rootCert = {});

    // Turns TLS off or on again and waits until new sessions see it.
    bool setTls(bool on);

private:
    bool makeCertificates();
    bool placeServerFiles();
    QString m_problem;
    QTemporaryDir m_dir;
    QString m_serverCert; // in the cluster's data directory, where the server may read it
    QString m_serverKey;
};
