#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Decodes arbitrary bytes as a capture file (decodeCapture) and checks:
// - every kind decoded at most once, and the result is complete exactly when all six kinds are in;
// - the result (kinds in order, every decoded field and record) equals what a live download makes
//   of the same bytes arriving in pieces: one FrameScanner tick with Line::Open after each piece,
//   then one with Line::Closed. Replaying a capture must not differ from having downloaded it;
// - every frame the live scan hands to the decoder is a stretch of the capture.
// Reads past the input are AddressSanitizer's and Qt's index checks' to catch.
//
// Input layout: byte 0 & 0x0F = n piece bytes follow; the rest is the capture. Piece bytes are
// used in turn: a piece of byte + 1 bytes. Without piece bytes the capture arrives in one piece,
// and so does whatever is left after 256 pieces.
QString checkCapture(QByteArrayView input);

// The input that plays capture in pieces of the sizes given (each 1 to 256, at most 15 sizes).
QByteArray captureInput(const QList<int> &pieces, const QByteArray &capture);
