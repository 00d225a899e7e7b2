#include "accessfile.h"

// The reader of a build without libmdb (the Windows prefix has none yet): every file is refused
// before anything is read, and the user is told that this build cannot read Access files.

struct AccessFile::Handle {};
struct AccessFile::Table::Definition {};

AccessFile::~AccessFile() = default;
AccessFile::Table::~Table() = default;

namespace {
const QString unavailable = QStringLiteral("此版本的程序不能读取 Access 文件");
}

std::unique_ptr<AccessFile> AccessFile::open(const QString &path, QString *error)
{
    *error = QStringLiteral("“%1”未导入：%2，未作任何改动").arg(path, unavailable);
    return nullptr;
}

std::unique_ptr<AccessFile> AccessFile::openBytes(const QByteArray &, QString *error)
{
    *error = unavailable;
    return nullptr;
}

std::unique_ptr<AccessFile::Table> AccessFile::table(const QString &)
{
    return nullptr;
}

bool AccessFile::Table::next(QStringList *)
{
    return false;
}
