#include "filenamepart.h"

// Digits of the escape of one UTF-16 unit.
static constexpr int escapeDigits = 4;
static constexpr int hexBase = 16;

QString fileNamePart(const QString &bodyCode)
{
    QString part;
    for (const QChar c : bodyCode) {
        // Lowercase only, so that two codes differing in case do not meet on a case-blind disk.
        const bool plain = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
        part += plain ? QString(c)
                      : QLatin1Char('_') + QStringLiteral("%1").arg(c.unicode(), escapeDigits, hexBase, QLatin1Char('0'));
    }
    return part;
}
