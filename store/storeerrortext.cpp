#include "storeerrortext.h"

#include "servererrortext.h"

#include <QSqlError>

namespace {
// SQLite's primary result codes, as the driver reports them.
enum SqliteCode { Busy = 5, Locked = 6, ReadOnly = 8, IoError = 10, Corrupt = 11, Full = 13, CantOpen = 14, NotADatabase = 26 };

QString sentenceFor(int code)
{
    switch (code) {
    case Busy:
    case Locked: return QStringLiteral("数据库正被其他程序使用，请稍后重试");
    case ReadOnly: return QStringLiteral("数据库文件是只读的，无法写入");
    case Full: return QStringLiteral("磁盘已满，无法写入数据库");
    case NotADatabase: return QStringLiteral("该文件不是数据库文件");
    case Corrupt: return damagedFileText;
    case CantOpen: return QStringLiteral("无法打开数据库文件");
    case IoError: return QStringLiteral("读写数据库文件出错");
    default: return {};
    }
}
} // namespace

bool isDamagedFileError(const QSqlError &error)
{
    const QString nativeCode = error.nativeErrorCode();
    bool numeric = false;
    const int code = nativeCode.toInt(&numeric) & 0xFF;
    return numeric && nativeCode.size() < 5 && (code == Corrupt || code == NotADatabase);
}

QString storeErrorText(const QSqlError &error)
{
    return storeErrorText(error, {});
}

QString storeErrorText(const QSqlError &error, const QString &fallbackSentence)
{
    QString driverText = error.text().trimmed();
    if (driverText.isEmpty())
        driverText = QStringLiteral("未知错误");
    // A server names its failure by a five-character SQLSTATE; SQLite by a number whose low byte
    // is the primary code.
    const QString nativeCode = error.nativeErrorCode();
    QString sentence = serverErrorText(error);
    bool numeric = false;
    const int code = nativeCode.toInt(&numeric) & 0xFF;
    if (sentence.isEmpty() && numeric && nativeCode.size() < 5)
        sentence = sentenceFor(code);
    if (sentence.isEmpty())
        sentence = fallbackSentence;
    return sentence.isEmpty() ? driverText : QStringLiteral("%1（%2）").arg(sentence, driverText);
}
