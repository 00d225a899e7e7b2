#pragma once

#include "downloadlog.h"
#include "pumpframe.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// What one download attempt received, for its log row: every byte up to a cap, and the frames that
// were decoded, which stand in for the bytes once the line brought more than the cap. A capture
// kept either way replays to the same rows.
class DownloadCapture
{
public:
    // Six frames of the largest length fit; a flood of noise does not go into the database.
    static constexpr qsizetype rawLimit = DownloadLog::rawLimit;

    void reset();
    void addBytes(const QByteArray &bytes);
    // A frame the scan decoded; in arrival order.
    void addFrame(const PumpFrame &frame);

    qint64 byteCount() const { return m_byteCount; }
    bool trimmed() const { return m_byteCount > rawLimit; }
    // The first bytes of the line, at most rawLimit of them.
    const QByteArray &firstBytes() const { return m_firstBytes; }
    // What the log keeps: every byte, or the decoded frames once there were too many.
    QByteArray keptBytes() const;

    // The attempt's log row, its result and body code left to the caller.
    DownloadLog::Entry entry(const QString &port, const QDateTime &start, const QDateTime &end) const;

private:
    QByteArray m_firstBytes;
    QList<PumpFrame> m_frames;
    qint64 m_byteCount = 0;
};
