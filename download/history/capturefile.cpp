#include "capturefile.h"

#include "fileerrortext.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool writeCaptureFile(const QString &path, const QByteArray &bytes, QString *error)
{
    return writeWholeFile(path, bytes, error);
}

bool readCaptureFile(const QString &path, QByteArray *bytes, QString *error)
{
    const QString shown = QDir::toNativeSeparators(path);
    // A device or a pipe may never end, or never begin: opening a pipe without a writer waits.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("“%1”不是普通文件，无法作为采集文件读取").arg(shown);
        return false;
    }
    const auto tooLarge = [&] {
        *error = QStringLiteral("文件“%1”大于 %2 MiB，不是一次下载的采集文件").arg(shown).arg(maxCaptureBytes >> 20);
        return false;
    };
    if (info.size() > maxCaptureBytes)
        return tooLarge();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // In pieces, so that a file that grows meanwhile is still bounded.
        bytes->clear();
        QByteArray piece;
        while (!(piece = file.read(capturePieceBytes)).isEmpty()) {
            if (bytes->size() + piece.size() > maxCaptureBytes)
                return tooLarge();
            bytes->append(piece);
        }
        if (file.error() == QFile::NoError)
            return true;
    }
    *error = QStringLiteral("无法读取文件“%1”：%2").arg(shown, fileErrorText(file));
    return false;
}
