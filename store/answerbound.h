#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <thread>

// A bound on the wait for one server statement's answer. A server whose process is stopped, or a
// link whose far end stopped reading, is still acknowledged by the kernel: neither TCP's user
// timeout nor keepalives fire, and the driver's call would wait for ever. When the limit passes,
// the session's socket is shut down under the waiting call, which then fails as a lost session.
// No cancel request is sent: it needs a new connection to the server, which a stopped server
// would leave waiting as well. Inert on a file.
class AnswerBound
{
public:
    // driverHandle: the driver's connection handle (QSqlDriver::handle()); the answer is waited
    // for limitSeconds.
    AnswerBound(const QVariant &driverHandle, int limitSeconds);
    ~AnswerBound();
    AnswerBound(const AnswerBound &) = delete;
    AnswerBound &operator=(const AnswerBound &) = delete;

    // Whether the limit passed and the session was given up.
    bool expired() const;

    // PUMP_SERVER_ANSWER_SECONDS when set to a whole number from 1, else 15 s; longer for long
    // work (a copy of a whole file sends large batches).
    static int limitSeconds(bool longWork);
    // What the user is told when a statement was given up after limitSeconds.
    static QString unansweredText(int limitSeconds);

private:
    struct Watch;
    std::shared_ptr<Watch> m_watch;
    std::thread m_thread;
};
