#pragma once

#include <QByteArray>
#include <QString>

// A capture on disk: the bytes of a line, nothing added.
bool writeCaptureFile(const QString &path, const QByteArray &bytes, QString *error);
bool readCaptureFile(const QString &path, QByteArray *bytes, QString *error);
