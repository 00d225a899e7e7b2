/*
 * Builds the message for a failed file operation from the error kind of a QFileDevice and the
 * system's own text.
 */
#include "fileerrortext.h"

#include <QFileDevice>

static QString sentenceFor(QFileDevice::FileError error)
{
    switch (error) {
    case QFileDevice::OpenError: return QStringLiteral("无法打开文件");
    case QFileDevice::ReadError: return QStringLiteral("读取文件出错");
    case QFileDevice::WriteError: return QStringLiteral("写入文件出错");
    case QFileDevice::ResourceError: return QStringLiteral("磁盘空间或系统资源不足");
    case QFileDevice::PermissionsError: return QStringLiteral("没有权限");
    case QFileDevice::RenameError: return QStringLiteral("无法替换原有文件");
    default: return QStringLiteral("文件操作失败");
    }
}

QString fileErrorText(const QFileDevice &file)
{
    const QString systemText = file.errorString().trimmed();
    const QString sentence = sentenceFor(file.error());
    // Both texts go through one arg call, so a "%1" inside the system's words is not taken for a
    // placeholder.
    return systemText.isEmpty() ? sentence : QStringLiteral("%1（%2）").arg(sentence, systemText);
}
