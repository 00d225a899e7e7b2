#pragma once

#include <QProcess>
#include <QString>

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
    // Points the program's connection at the test server through the proxy; every PumpDatabase
    // must be gone first.
    void routeProgram() const;
    // Arms a rule (before:TEXT, answer:TEXT, bytes:N) for the next link that matches.
    bool arm(const QString &rule);
    // Whether the armed rule has cut a link (its line may still be on the way).
    bool fired();

private:
    bool waitForLine(const QString &start);
    QProcess m_process;
    QString m_output;
    quint16 m_port = 0;
    QString m_problem;
};
