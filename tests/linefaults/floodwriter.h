#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

class PseudoTerminal;

// Writes noise into a pseudo-terminal at full speed from its own thread, in pieces of random
// size, for a while; then the frames. The GUI thread under test is only ever the reader.
class FloodWriter
{
public:
    FloodWriter(PseudoTerminal &pty, const QByteArray &noise, const QByteArray &frames, std::chrono::seconds duration);
    // Stops early if still writing; reads the line meanwhile, so a write the program no longer
    // reads cannot keep the thread blocked.
    ~FloodWriter();

    void start();
    qint64 noiseWritten() const { return m_noiseWritten; }
    bool framesWritten() const { return m_framesWritten; }
    bool failed() const { return m_failed; }

private:
    void run();

    PseudoTerminal &m_pty;
    const QString m_linePath;
    const QByteArray m_noise;
    const QByteArray m_frames;
    const std::chrono::seconds m_duration;
    std::thread m_thread;
    std::atomic<qint64> m_noiseWritten{0};
    std::atomic<bool> m_framesWritten{false};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
};
