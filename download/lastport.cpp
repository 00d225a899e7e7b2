/*
 * Keeps one port name in the application's default QSettings, under a key that reading and writing
 * share.
 */
#include "lastport.h"

#include <QSettings>

namespace {
const QString key = QStringLiteral("download/lastPort");
}

QString lastDownloadPort()
{
    return QSettings().value(key).toString();
}

void rememberDownloadPort(const QString &port)
{
    QSettings().setValue(key, port);
}
