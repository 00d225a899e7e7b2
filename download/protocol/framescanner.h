#pragma once

#include "framekind.h"
#include "pumpframe.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <functional>

// Decodes one checked frame; false rejects it (the scan then drops one byte and goes on).
using FrameDecoder = std::function<bool(const PumpFrame &frame, FrameKind::Code kind)>;

// The receive buffer and the state of one download's scan. Bytes are appended as they arrive
// and examined once per tick; consumed bytes leave from the front.
class FrameScanner
{
public:
    struct Tick {
        QList<FrameKind::Code> decodedKinds; // in arrival order
        int progress = 0;                    // kinds received, 0 to 6
    };

    // Whether more bytes may still come. Once the line is closed, an incomplete frame at the
    // head never completes, so the scan looks past it at once.
    enum class Line { Open, Closed };

    // A candidate at the head that stays incomplete for this many ticks without new bytes is dropped.
    static constexpr int staleTicks = 3;

    void append(const QByteArray &bytes);
    void reset();
    Tick tick(const FrameDecoder &decode, Line line = Line::Open);

    qsizetype pendingBytes() const { return m_rxBuffer.size(); }
    qint64 consumedBytes() const { return m_consumed; }
    bool received(FrameKind::Code kind) const;
    int kindsReceived() const { return m_kindsReceived; }
    bool complete() const { return m_kindsReceived == FrameKind::count; }

private:
    QByteArray m_rxBuffer;
    std::array<bool, FrameKind::count> m_kindReceived{};
    int m_kindsReceived = 0;
    int m_idleTicks = 0;
    bool m_bytesSinceTick = false;
    qint64 m_consumed = 0;
};
