#pragma once

#include <QByteArray>
#include <QString>

// A capture on disk: the bytes of a line, nothing added. The download log keeps at most a
// megabyte and the frames, so a real capture is far below the bound; more is not a download.
inline constexpr qint64 maxCaptureBytes = qint64(64) << 20;
inline constexpr qint64 capturePieceBytes = qint64(64) << 10;

bool writeCaptureFile(const QString &path, const QByteArray &bytes, QString *error);
bool readCaptureFile(const QString &path, QByteArray *bytes, QString *error);
