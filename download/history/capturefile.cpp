#include "capturefile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

bool writeCaptureFile(const QString &path, const QByteArray &bytes, QString *error)
{
    // A failed write leaves no half file behind.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    *error = QStringLiteral("无法写入文件“%1”（%2）").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

bool readCaptureFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        if (file.error() == QFile::NoError)
            return true;
    }
    *error = QStringLiteral("无法读取文件“%1”（%2）").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}
