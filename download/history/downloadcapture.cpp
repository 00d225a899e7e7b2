/*
 * Collects a download's bytes and decoded frames and fills the log entry from them.
 */
#include "downloadcapture.h"

#include "workstation.h"

void DownloadCapture::reset()
{
    m_firstBytes.clear();
    m_frames.clear();
    m_byteCount = 0;
}

void DownloadCapture::addBytes(const QByteArray &bytes)
{
    m_byteCount += bytes.size();
    // The room left is never negative. With 10 bytes left, a 25-byte chunk adds 10 here but 25 to
    // the count, and that count is what makes trimmed() true.
    m_firstBytes.append(bytes.first(qMin(bytes.size(), rawLimit - m_firstBytes.size())));
}

void DownloadCapture::addFrame(const PumpFrame &frame)
{
    m_frames.append(frame);
}

QByteArray DownloadCapture::keptBytes() const
{
    return trimmed() ? m_frames.join() : m_firstBytes;
}

DownloadLog::Entry DownloadCapture::entry(const QString &port, const QDateTime &start, const QDateTime &end) const
{
    DownloadLog::Entry entry;
    entry.start = start;
    entry.end = end;
    entry.workstation = Workstation::hostName();
    entry.port = port;
    entry.byteCount = m_byteCount;
    entry.rawBytes = keptBytes();
    entry.trimmed = trimmed();
    return entry;
}
