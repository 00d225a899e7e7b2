/*
 * Maps a typed port name to the device to open.
 */
#include "portname.h"

#include <QRegularExpression>

QString systemPortName(const QString &typed)
{
    const QString name = typed.trimmed();
#ifdef Q_OS_LINUX
    static const QRegularExpression comPort(QStringLiteral("^COM([1-9][0-9]*)$"));
    const QRegularExpressionMatch match = comPort.match(name);
    // COM1 gives /dev/ttyS0; "COM01" and "com1" don't match and stay as typed.
    if (match.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
#endif
    return name;
}
