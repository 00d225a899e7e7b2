#pragma once

#include "pumpframe.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <functional>

// Decodes one checked frame; false rejects it (the scan then drops one byte and goes on).
using FrameDecoder = std::function<bool(const PumpFrame &frame, int kind)>;

// The receive buffer and the state of one download's scan. Bytes are appended as they arrive
// and examined once per tick; consumed bytes leave from the front.
class FrameScanner
{
public:
    enum class Phase {
        Receiving, // fewer than six kinds so far
        Finishing, // all six in: close the port, show the saving text, wait one tick
        Save,      // the tick after finishing: stop and save
    };

    struct Tick {
        QList<int> decodedKinds; // in arrival order
        int progress = 0;        // kinds received, 0 to 6
        Phase phase = Phase::Receiving;
    };

    // A candidate at the head that stays incomplete for this many ticks without new bytes is dropped.
    static constexpr int staleTicks = 3;

    void append(const QByteArray &bytes);
    void reset();
    Tick tick(const FrameDecoder &decode);

    qsizetype pendingBytes() const { return m_rxBuffer.size(); }
    qint64 consumedBytes() const { return m_consumed; }
    bool received(int kind) const;
    int kindsReceived() const { return m_kindsReceived; }

private:
    QByteArray m_rxBuffer;
    std::array<bool, 6> m_kindReceived{};
    int m_kindsReceived = 0;
    int m_finishTicks = 0;
    int m_idleTicks = 0;
    bool m_bytesSinceTick = false;
    qint64 m_consumed = 0;
};
