#include "frametext.h"

QString bcdText(quint8 byte)
{
    // By hand rather than QString::arg: a download formats thousands of these.
    static constexpr char hexDigits[] = "0123456789abcdef";
    const char text[] = {hexDigits[byte >> 4], hexDigits[byte & 0x0F]};
    return QString::fromLatin1(text, sizeof text);
}

QString numberText(float value)
{
    return QString::number(double(value), 'g', 6);
}

QString basalText(float rate)
{
    return QString::number(double(rate), 'f', 1);
}

QString modeText(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("A0 模式");
    case 1: return QStringLiteral("A1 模式");
    case 2: return QStringLiteral("B0 模式");
    case 3: return QStringLiteral("B1 模式");
    // Kept with its number: a newer pump's mode must not vanish.
    default: return QStringLiteral("未知模式（%1）").arg(mode);
    }
}

QString alarmText(const QString &code)
{
    static const QString names[] = {
        QStringLiteral("系统错误"),     QStringLiteral("低电量报警"),   QStringLiteral("低药量报警"),
        QStringLiteral("无药量报警"),   QStringLiteral("日总量限制报警"), QStringLiteral("输注组件错误"),
    };
    if (code.size() == 1 && code[0] >= QLatin1Char('0') && code[0] <= QLatin1Char('5'))
        return names[code[0].unicode() - '0'];
    // Kept with its code: a newer pump's alarm must not vanish.
    return QStringLiteral("未知报警（代码%1）").arg(code);
}
