#include "privatesettings.h"

#include "owneronly.h"

#include <QFile>
#include <QSettings>

bool keptPrivate(QSettings &settings, const QString &key, const QVariant &value)
{
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return false;
#ifdef Q_OS_WIN
    if (settings.format() == QSettings::NativeFormat) {
        // Every user reads the machine's branch. The account's own is read alone, so that the
        // workstation's setting behind a removed one is not taken for a failed removal.
        if (settings.scope() != QSettings::UserScope)
            return false;
        QSettings stored(settings.scope(), settings.organizationName(), settings.applicationName());
        stored.setFallbacksEnabled(false);
        return stored.status() == QSettings::NoError && stored.value(key) == value;
    }
#else
    Q_UNUSED(key)
    Q_UNUSED(value)
#endif
    return !QFile::exists(settings.fileName()) || OwnerOnly::file(settings.fileName());
}
