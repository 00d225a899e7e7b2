#pragma once

#include <QList>
#include <QProcess>
#include <QString>

#include <memory>

class PumpStore;

// The project's delayproxy between the program and the test server, without delay, told on its
// standard input where to cut the next link: the program connects through it, and the test's own
// checking connections go straight to the server.
class CuttingProxy
{
public:
    CuttingProxy();
    ~CuttingProxy();

    // Empty when the proxy listens; otherwise why not.
    QString problem() const { return m_problem; }
    qint64 processId() const { return m_process.processId(); }
    // The program's store on the test server through the proxy, the shared connection forgotten
    // so that the store's handles connect through it; every PumpDatabase must be gone first. A
    // plaintext link unless sslMode says otherwise: the rules that wait for a statement's text
    // must be able to read it, whatever the cluster's TLS setting.
    std::shared_ptr<PumpStore> routeProgram(const QString &sslMode = QStringLiteral("disable")) const;
    // Arms a rule (before:TEXT, answer:TEXT, bytes:N), or rules in turn ("RULE then RULE"), for
    // the next link that matches. What the proxy said before is forgotten.
    bool arm(const QString &rule);
    bool disarm();
    // Whether the armed rule has cut a link (its line may still be on the way).
    bool fired();
    // How many cuts the proxy has reported since the last arm(), from what it has printed by now:
    // a link's cut is printed before the link closes, so once the client has seen it close the
    // line is there.
    int cutsSoFar();
    // From now on the proxy reports the bytes passed on watched links.
    void trace();
    // The byte counts a watched link had passed after each of its client's chunks since the last
    // arm(): the points between the client's messages.
    QList<qint64> passedSoFar();

private:
    bool waitForLine(const QString &start);
    void readWhatIsThere();
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
    QString m_problem;
};
