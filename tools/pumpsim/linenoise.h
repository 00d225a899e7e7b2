#pragma once

#include <QByteArray>
#include <QList>

// Reproducible noise on a serial line, made of the encoder's own frames: random bytes with false
// frame starts of all six kinds among them. A false start is a header announcing any length (short
// ones are rejected at once, middling ones summed, long ones keep a scan waiting) or a whole frame
// of a random body whose checksum fails. The noise never holds a frame with a good checksum, even
// by chance.
namespace LineNoise {

struct Shape {
    // On average one false frame start per this many bytes; 0: none, and no start byte is ever
    // followed by a kind byte.
    int bytesPerFalseStart = 0;
    // Ends in a stretch without start bytes longer than any header can announce, so that every
    // false frame ends inside the block: repeated blocks stay as clean, and only the frames sent
    // after the block can be taken.
    bool calmEnd = false;
};

// Random bytes that never form a frame header.
inline constexpr Shape plain{0, false};
// Half of it frame starts: short inputs that reach every branch of a scan.
inline constexpr Shape dense{4, false};
// A device at the wrong baud rate: a steady flood of headers, safe to repeat.
inline constexpr Shape flood{8, true};

QByteArray noise(qsizetype size, quint32 seed, Shape shape);
// The frames in order, with gap bytes of noise before, between and after them, each stretch from a
// seed of its own. A false frame late in a stretch may announce a length that runs on into the next
// frame; whether its checksum then matches is left to chance (about once in 65,536).
QByteArray amid(const QList<QByteArray> &frames, qsizetype gap, quint32 seed, Shape shape);

} // namespace LineNoise
