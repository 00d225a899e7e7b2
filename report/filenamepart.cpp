#include "filenamepart.h"

QString fileNamePart(const QString &bodyCode)
{
    QString part;
    for (const QChar c : bodyCode)
        part += c.unicode() < 0x80 && c.isLetterOrNumber() ? c : QLatin1Char('_');
    return part;
}
