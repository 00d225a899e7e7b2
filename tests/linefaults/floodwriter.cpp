/*
 * Runs the flood on a thread that shares only atomics with its owner. The destructor raises
 * m_stop, drains the line until run sets m_done, and then joins.
 */
#include "floodwriter.h"

#include "pseudoterminal.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <unistd.h>

FloodWriter::FloodWriter(PseudoTerminal &pty, const QByteArray &noise, const QByteArray &frames,
                         std::chrono::seconds duration)
    : m_pty(pty), m_linePath(pty.slavePath()), m_noise(noise), m_frames(frames), m_duration(duration)
{
}

FloodWriter::~FloodWriter()
{
    // Never started, so m_done would never be set and the loop below would not end.
    if (!m_thread.joinable())
        return;
    m_stop = true;
    // Non-blocking, so an empty line returns at once and m_done is checked again.
    const int line = ::open(m_linePath.toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    char sink[4096];
    while (!m_done) {
        if (line < 0 || ::read(line, sink, sizeof sink) <= 0)
            usleep(1000);
    }
    if (line >= 0)
        ::close(line);
    m_thread.join();
}

void FloodWriter::start()
{
    m_thread = std::thread([this] { run(); });
}

void FloodWriter::run()
{
    QRandomGenerator random(7);
    const auto end = std::chrono::steady_clock::now() + m_duration;
    qsizetype at = 0;
    // Whole blocks only: a cut block could leave a header whose length reaches into the frames.
    while (!m_stop && (std::chrono::steady_clock::now() < end || at > 0)) {
        // Draws 1 to 8192 bytes, cut to what is left of the block, so at lands exactly on its end
        // and wraps to 0.
        const qsizetype size = qMin(qsizetype(random.bounded(1, 8193)), m_noise.size() - at);
        if (!m_pty.write(m_noise.mid(at, size))) {
            m_failed = true;
            break;
        }
        m_noiseWritten += size;
        at = (at + size) % m_noise.size();
    }
    if (!m_failed && !m_stop)
        m_framesWritten = m_pty.write(m_frames);
    m_done = true;
}
