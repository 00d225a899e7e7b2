#pragma once

#include <QString>

// The change open on the shared connection, whichever handle began it. Inside it nothing is taken
// for granted: the session is never replaced (later statements would run outside the transaction
// and its lock), and the first read or statement that fails fails the whole change, whatever the
// caller makes of the failure (a failed read is never "no rows").
class OpenChange
{
public:
    bool isOpen() const;
    void begin();
    void end();
    // Keeps the first failure while a change is open; later ones are its consequences.
    void noteFailure(const QString &error);
    // The first failure of the open change; empty while all went well.
    QString failure() const;

private:
    bool m_open = false;
    QString m_failure;
};
