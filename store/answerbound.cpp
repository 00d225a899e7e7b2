#include "answerbound.h"

#include <libpq-fe.h>
#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

constexpr int defaultLimitSeconds = 15;
// A copy's batches carry thousands of rows each.
constexpr int longWorkFactor = 8;

// The driver's handle of a server session holds its libpq connection; anything else is no session.
int socketOf(const QVariant &handle)
{
    // Named by the struct behind libpq's typedef.
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return -1;
    PGconn *connection = *static_cast<PGconn *const *>(handle.constData());
    return connection ? PQsocket(connection) : -1;
}

} // namespace

struct AnswerBound::Watch {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::atomic<bool> expired{false};
};

AnswerBound::AnswerBound(const QVariant &driverHandle, int limitSeconds)
{
    const int socket = socketOf(driverHandle);
    if (socket < 0)
        return;
    m_watch = std::make_shared<Watch>();
    const auto limit = std::chrono::seconds(limitSeconds);
    m_thread = std::thread([watch = m_watch, socket, limit] {
        std::unique_lock<std::mutex> lock(watch->mutex);
        if (watch->answered.wait_for(lock, limit, [&] { return watch->done; }))
            return;
        watch->expired = true;
        // The descriptor stays the driver's: shut down, not closed, so that it cannot be reused
        // under the waiting call.
#ifdef Q_OS_WIN
        ::shutdown(SOCKET(socket), SD_BOTH);
#else
        ::shutdown(socket, SHUT_RDWR);
#endif
    });
}

AnswerBound::~AnswerBound()
{
    if (!m_watch)
        return;
    {
        std::lock_guard<std::mutex> lock(m_watch->mutex);
        m_watch->done = true;
    }
    m_watch->answered.notify_one();
    m_thread.join();
}

bool AnswerBound::expired() const
{
    return m_watch && m_watch->expired;
}

int AnswerBound::limitSeconds(bool longWork)
{
    bool ok = false;
    const int set = qEnvironmentVariableIntValue("PUMP_SERVER_ANSWER_SECONDS", &ok);
    const int seconds = ok && set >= 1 ? set : defaultLimitSeconds;
    return longWork ? seconds * longWorkFactor : seconds;
}

QString AnswerBound::unansweredText(int limitSeconds)
{
    return QStringLiteral("数据库服务器在 %1 秒内没有回应，已断开与它的连接。请检查服务器和网络后再试。")
        .arg(limitSeconds);
}
