/*
 * Decides whether a value read from a database file may be copied, and in what form. check goes by
 * the storage class first and the byte count next, and only then uses the value, which is not
 * there when it is too long.
 */
#include "copiedvalue.h"

#include "downloadlog.h"

namespace CopiedValue {

// An integer shares the text limit but cannot reach it: as a blob it is its decimal text, 20 bytes
// at most.
qint64 maxBytes(Kind kind)
{
    return kind == Kind::Bytes ? DownloadLog::keptBytesLimit : maxTextBytes;
}

static QString classText(const QString &storageClass)
{
    if (storageClass == QLatin1String("integer"))
        return QStringLiteral("整数");
    if (storageClass == QLatin1String("real"))
        return QStringLiteral("小数");
    if (storageClass == QLatin1String("text"))
        return QStringLiteral("文字");
    if (storageClass == QLatin1String("blob"))
        return QStringLiteral("二进制数据");
    if (storageClass == QLatin1String("null"))
        return QStringLiteral("空值（NULL）");
    return storageClass;
}

Checked check(Kind kind, const Stored &stored)
{
    const QString &type = stored.storageClass;
    // A text column's NULL is the empty text older files meant; bytes may be none at all.
    if (type == QLatin1String("null") && kind == Kind::Text)
        return {QString(""), {}};
    // A NULL in an Integer column is not let through here; it fails the class test below.
    if (type == QLatin1String("null") && kind == Kind::Bytes)
        return {QVariant(), {}};
    bool expected = false;
    switch (kind) {
    case Kind::Text:
        expected = type == QLatin1String("text") || type == QLatin1String("integer") || type == QLatin1String("real");
        break;
    case Kind::Integer: expected = type == QLatin1String("integer"); break;
    case Kind::Bytes: expected = type == QLatin1String("blob"); break;
    }
    if (!expected)
        return {{}, QStringLiteral("值的类型为%1，本程序不会写入这种值").arg(classText(type))};
    // The limit itself still passes: a text of 65536 bytes is copied, one of 65537 is refused.
    if (stored.byteCount > maxBytes(kind))
        return {{}, QStringLiteral("值长 %1 字节，超过上限 %2 字节").arg(stored.byteCount).arg(maxBytes(kind))};
    switch (kind) {
    case Kind::Text: return {stored.value.toString(), {}};
    case Kind::Integer: return {stored.value.toLongLong(), {}};
    case Kind::Bytes: return {stored.value.toByteArray(), {}};
    }
    return {};
}

} // namespace CopiedValue
