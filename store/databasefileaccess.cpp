#include "databasefileaccess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace DatabaseFileAccess {

Facts factsOf(const QString &file)
{
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    Facts facts;
    facts.file = info.absoluteFilePath();
    facts.exists = info.exists();
#ifdef Q_OS_WIN
    // A file's read-only attribute is what stops a save there; a folder has none that does.
    facts.fileWritable = facts.exists && info.isWritable();
    facts.folderWritable = QFileInfo(folder).isDir();
#else
    // access() answers for this account as a save would meet it, group membership included.
    facts.fileWritable = facts.exists && ::access(QFile::encodeName(facts.file).constData(), W_OK) == 0;
    facts.folderWritable = ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
#endif
    return facts;
}

QString readOnlyProblem(const Facts &facts)
{
    const QString folder = QFileInfo(facts.file).absolutePath();
    const QString remedy = QStringLiteral(
        "\n请管理员让本账户可写入该文件及其文件夹（多人共用时：chgrp 组名 “%1” “%2”；chmod g+rw “%1”；"
        "chmod g+rwxs “%2”），或在“文件 → 数据库设置...”中选择其他数据库。")
                               .arg(facts.file, folder);
    if (facts.exists && !facts.fileWritable)
        return QStringLiteral("数据库文件“%1”是只读的，下载的数据将无法保存。").arg(facts.file) + remedy;
    if (!facts.folderWritable)
        return QStringLiteral("数据库文件所在的文件夹“%1”不可写入（保存时要在其中建立日志文件），下载的数据将无法保存。")
                   .arg(folder)
            + remedy;
    return {};
}

void shareWithFolderGroup(const QString &file)
{
#ifdef Q_OS_WIN
    // Windows shares a file through its folder's access list, which the program leaves alone.
    Q_UNUSED(file)
#else
    const QFileInfo info(file);
    const QFileInfo folder(info.absolutePath());
    if (!info.exists() || !(folder.permissions() & QFileDevice::WriteGroup) || info.ownerId() != ::geteuid())
        return;
    QFile::setPermissions(file, info.permissions() | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
#endif
}

} // namespace DatabaseFileAccess
