/*
 * Puts a running PostgreSQL server on TLS for a test and takes it back afterwards. The constructor
 * makes the certificates in m_dir, copies the server's pair into its data directory, then points
 * the settings at the copies and switches TLS on. Each step needs the one before it, and the first
 * failure leaves its reason in m_problem and ends the sequence. The destructor undoes the settings
 * first and deletes the files after that.
 */
#include "tlscluster.h"

#include "databaseconnection.h"
#include "teststore.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>

#include <unistd.h>

namespace {

// A reload is a signal to the server: new sessions see it a moment later.
const int reloadWaitMilliseconds = 10000;
const int pollMilliseconds = 50;
const int openSslMilliseconds = 30000;

// Succeeds only when openssl started, ended normally within the time limit and returned 0. Merged
// channels put its error output into the text of problem, which is written on failure only.
bool openSsl(const QString &dir, const QStringList &arguments, QString *problem)
{
    QProcess process;
    process.setWorkingDirectory(dir);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (process.waitForFinished(openSslMilliseconds) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0)
        return true;
    *problem = QStringLiteral("openssl %1: %2 %3")
                   .arg(arguments.join(QLatin1Char(' ')), process.errorString(), QString::fromLocal8Bit(process.readAll()));
    return false;
}

// Asks in a new session each time. A failed query gives an empty string, so callers must treat
// that as an answer too.
QString setting(const QString &name)
{
    return TestStore::withSeparateConnection({}, [&](QSqlDatabase &db) {
        QSqlQuery query(db);
        return query.exec(QStringLiteral("select current_setting('%1')").arg(name)) && query.next()
            ? query.value(0).toString()
            : QString();
    });
}

// PostgreSQL refuses "alter system" inside a transaction block, so each statement runs on its own.
// They only write configuration; the reload at the end makes them count. True means the reload was
// requested, not that it has taken effect, so callers follow up with waitFor().
bool setSystem(const QStringList &statements)
{
    for (const QString &statement : statements)
        if (!TestStore::run({}, statement))
            return false;
    return TestStore::run({}, QStringLiteral("select pg_reload_conf()"));
}

template<typename Condition>
bool waitFor(Condition condition)
{
    const QDeadlineTimer deadline(reloadWaitMilliseconds);
    // The condition is checked before the deadline, so one that already holds returns at once, and
    // one that comes true during the last sleep still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(pollMilliseconds);
    }
    return true;
}

// Whether the server takes a TLS session now.
bool tlsAccepted()
{
    // With sslmode=require the client does not fall back to an unencrypted session, so an empty
    // problem proves TLS. Any other failure to connect also reads as not accepted.
    return tryConnection(parseDatabaseUrl(TlsCluster::url(QStringLiteral("localhost"), QStringLiteral("require"))).url)
        .problem.isEmpty();
}

} // namespace

TlsCluster::TlsCluster()
{
    if (!makeCertificates() || !placeServerFiles())
        return;
    // The file paths are set before TLS goes on, so the server has a certificate and key to load
    // at that moment.
    if (!setSystem({QStringLiteral("alter system set ssl_cert_file = '%1'").arg(m_serverCert),
                    QStringLiteral("alter system set ssl_key_file = '%1'").arg(m_serverKey)})
        || !setTls(true))
        m_problem = QStringLiteral("the server did not take TLS with %1 and %2").arg(m_serverCert, m_serverKey);
}

TlsCluster::~TlsCluster()
{
    // Stays empty until both files have been copied, and the settings are changed only after that,
    // so there is no setting to reset.
    if (m_serverCert.isEmpty())
        return;
    setSystem({QStringLiteral("alter system reset ssl"), QStringLiteral("alter system reset ssl_cert_file"),
               QStringLiteral("alter system reset ssl_key_file")});
    // The files must stay until the server has stopped naming them, or it could look for a
    // certificate that is gone.
    if (!waitFor([this] { return setting(QStringLiteral("ssl_cert_file")) != m_serverCert; }))
        qWarning("the server kept the test's TLS settings");
    QFile::remove(m_serverCert);
    QFile::remove(m_serverKey);
}

QString TlsCluster::url(const QString &host, const QString &sslMode, const QString &rootCert)
{
    QString text = QStringLiteral("postgresql://%1/?sslmode=%2").arg(host, sslMode);
    // Encoding keeps characters such as "&" from ending the parameter, while slashes stay
    // readable: "/tmp/a b/ca.crt" becomes "/tmp/a%20b/ca.crt".
    if (!rootCert.isEmpty())
        text += QStringLiteral("&sslrootcert=") + QString::fromLatin1(QUrl::toPercentEncoding(rootCert, "/"));
    return text;
}

bool TlsCluster::setTls(bool on)
{
    // Waits for the behaviour, not the setting: switching on needs a TLS session to succeed,
    // switching off needs it to fail.
    return setSystem({QStringLiteral("alter system set ssl = %1").arg(on ? QStringLiteral("on") : QStringLiteral("off"))})
        && waitFor([on] { return tlsAccepted() == on; });
}

// The clinic's steps: an authority, and a server key and certificate it signs for the server's name.
bool TlsCluster::makeCertificates()
{
    // "-noenc" leaves the keys without a passphrase, since nobody is there to type one when
    // openssl or the server reads them.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-noenc")};
    const auto authority = [&](const QString &name, const QString &subject) {
        return openSsl(m_dir.path(),
                       QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                           + QStringList{QStringLiteral("-keyout"), name + QStringLiteral(".key"), QStringLiteral("-out"),
                                         name + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("30"),
                                         QStringLiteral("-subj"), subject},
                       &m_problem);
    };
    // The extensions go through a file of their own because "openssl x509 -req" does not take them
    // over from the request by default. The DNS name is what a client checks against the host it
    // connected to.
    QFile extensions(m_dir.filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName = DNS:localhost\nextendedKeyUsage = serverAuth\n") < 0) {
        m_problem = QStringLiteral("cannot write %1").arg(extensions.fileName());
        return false;
    }
    // Closing flushes the buffered text to disk before openssl reads it.
    extensions.close();
    // The order matters: signing needs ca.crt, ca.key and server.csr from the earlier calls. The
    // second authority signs nothing here, so the server's certificate does not verify against it.
    return authority(QStringLiteral("ca"), QStringLiteral("/CN=Test clinic CA"))
        && authority(QStringLiteral("other-ca"), QStringLiteral("/CN=Another CA"))
        && openSsl(m_dir.path(),
                   QStringList{QStringLiteral("req"), QStringLiteral("-new")} + ecKey
                       + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                     QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
                   &m_problem)
        && openSsl(m_dir.path(),
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                    QStringLiteral("-CA"), QStringLiteral("ca.crt"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-days"), QStringLiteral("30"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"),
                    QStringLiteral("server.crt")},
                   &m_problem);
}

// The server reads its key only when the key belongs to the user it runs as and no one else may
// read it: into its data directory, owned as that directory is, mode 0600.
bool TlsCluster::placeServerFiles()
{
    // A failed query gives an empty path, which is no directory either, so it ends in the same
    // branch as a server on another machine.
    const QFileInfo dataDir(setting(QStringLiteral("data_directory")));
    if (!dataDir.isDir()) {
        m_problem = QStringLiteral("the server's data directory is not on this machine");
        return false;
    }
    const QString cert = dataDir.filePath() + QStringLiteral("/pumptest-server.crt");
    const QString key = dataDir.filePath() + QStringLiteral("/pumptest-server.key");
    // QFile::copy() does not overwrite, so files left by an interrupted run have to go first.
    QFile::remove(cert);
    QFile::remove(key);
    if (!QFile::copy(m_dir.filePath(QStringLiteral("server.crt")), cert)
        || !QFile::copy(m_dir.filePath(QStringLiteral("server.key")), key)) {
        m_problem = QStringLiteral("cannot copy the server's certificate into %1").arg(dataDir.filePath());
        return false;
    }
    // Set before the ownership step, so that the destructor removes the copies even if that step
    // fails.
    m_serverCert = cert;
    m_serverKey = key;
    // Giving files to another user needs root; without it this works only when the tests run as
    // the owner of the data directory.
    const bool owned = ::chown(QFile::encodeName(cert).constData(), dataDir.ownerId(), dataDir.groupId()) == 0
        && ::chown(QFile::encodeName(key).constData(), dataDir.ownerId(), dataDir.groupId()) == 0;
    if (!owned || !QFile::setPermissions(cert, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ReadOther)
        || !QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_problem = QStringLiteral("cannot give the server's key to the server's user");
        return false;
    }
    return true;
}
