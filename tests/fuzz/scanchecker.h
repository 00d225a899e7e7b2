#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Feeds arbitrary bytes to a FrameScanner, in a chunking the bytes themselves choose, decodes
// what it hands out and checks after every tick:
// - the decoder gets only checked frames (kind, length field = size, checksum, long enough for
//   the kind), taken from unconsumed bytes, each kind at most once; decodeFrame sees an exactly
//   sized copy, so AddressSanitizer catches a read past the frame;
// - consumed bytes never go back, and pending + consumed = appended;
// - progress = kindsReceived = kinds decoded; complete() exactly when all six are in;
// - more than headerSize bytes stay pending only while an incomplete frame heads them and the
//   line has been quiet for fewer than staleTicks ticks, so the staleTicks-th tick without new
//   bytes leaves at most headerSize (4) bytes;
// - the plain takeFrame and the scan's check over running sums agree at every candidate (in a
//   stream with more than 16, at the first, the last and 14 chosen by the stream's bytes).
// (decodeFrame on arbitrary bytes of every kind is the row checker's, rowchecker.h.)
//
// Input layout: byte 0 & 0x0F = n control bytes follow; the rest is the stream. Control bytes are
// used in turn, one per step: low 6 bits = chunk size (0 = all that is left), high 2 bits = quiet
// ticks after the chunk's own tick. Without control bytes the stream arrives in one chunk, and so
// does whatever is left after 256 chunks.

struct ScanReport {
    QString violation; // empty when every invariant held
    int kindsDecoded = 0;
};

ScanReport checkScan(QByteArrayView input);

// One control byte: a chunk of `chunk` bytes (0 = the rest), then `quietTicks` ticks without bytes.
quint8 scanStep(int chunk, int quietTicks = 0);
// The input that plays stream in the steps given (at most 15; none = one chunk).
QByteArray scanInput(const QByteArray &steps, const QByteArray &stream);
