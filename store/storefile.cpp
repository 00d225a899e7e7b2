#include "storefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

bool isAccessDatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(19);
    static const QByteArray magic("\x00\x01\x00\x00", 4);
    return head.startsWith(magic)
        && (head.mid(4) == "Standard Jet DB" || head.mid(4) == "Standard ACE DB");
}

QString notADatabaseFileReason(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return {};
    const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
    if (info.isDir())
        return QStringLiteral("“%1”是一个文件夹，不是数据库文件").arg(shown);
    return QStringLiteral("“%1”不是普通文件（是命名管道、设备或套接字），不能作为数据库文件，未作任何改动").arg(shown);
}
