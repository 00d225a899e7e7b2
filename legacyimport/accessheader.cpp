#include "accessheader.h"

namespace AccessHeader {

namespace {

constexpr int signatureOffset = 4;
const QByteArray jetSignature = QByteArrayLiteral("Standard Jet DB");
const QByteArray aceSignature = QByteArrayLiteral("Standard ACE DB");
constexpr int versionOffset = 0x14;
constexpr char jet3Version = 0;
constexpr qint64 jet3PageSize = 2048;
constexpr qint64 laterPageSize = 4096;
// The catalogue is on the third page at the earliest.
constexpr qint64 fewestPages = 3;
// A file encrypted with a password is wrapped in a compound document.
const QByteArray compoundSignature = QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");

} // namespace

QString problem(const QByteArray &start, qint64 fileSize)
{
    if (start.startsWith(compoundSignature))
        return QStringLiteral("已加密（设有密码），无法读取");
    const QByteArray signature = start.mid(signatureOffset, jetSignature.size());
    if (signature != jetSignature && signature != aceSignature)
        return QStringLiteral("不是 Access 数据库文件");
    if (start.size() <= versionOffset)
        return QStringLiteral("不完整（文件被截断）");
    const qint64 pageSize = start.at(versionOffset) == jet3Version ? jet3PageSize : laterPageSize;
    if (fileSize < fewestPages * pageSize || fileSize % pageSize != 0)
        return QStringLiteral("不完整（文件被截断）");
    return {};
}

} // namespace AccessHeader
