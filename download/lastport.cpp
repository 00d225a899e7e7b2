#include "lastport.h"

#include "owneronly.h"

#include <QFile>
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
    QSettings settings;
    settings.setValue(key, port);
    settings.sync();
    // The same file holds the database setting, which names the clinic's server and its user.
    if (QFile::exists(settings.fileName()))
        OwnerOnly::file(settings.fileName());
}
