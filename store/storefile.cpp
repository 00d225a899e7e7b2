#include "storefile.h"

#include <QByteArray>
#include <QFile>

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
