#include "privatesettings.h"

#include <QFile>
#include <QSettings>

bool keptPrivate(QSettings &settings, const QString &key, const QVariant &value)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
#ifdef Q_OS_WIN
    if (settings.format() == QSettings::NativeFormat) {
        const QSettings stored(settings.scope(), settings.organizationName(), settings.applicationName());
        return stored.status() == QSettings::NoError && stored.value(key) == value;
    }
#else
    Q_UNUSED(key)
    Q_UNUSED(value)
#endif
    return !QFile::exists(settings.fileName())
           || QFile::setPermissions(settings.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
