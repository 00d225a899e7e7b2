#include "portlist.h"

#include "portname.h"

QStringList standardPortNames()
{
    QStringList names;
    for (int n = 1; n <= 16; ++n)
        names << QStringLiteral("COM%1").arg(n);
    return names;
}

namespace {
const QString windowsDevicePrefix = QStringLiteral("\\\\.\\");
const QString descriptionOpen = QStringLiteral("（");
const QString descriptionClose = QStringLiteral("）");
} // namespace

QString portLocationName(const QString &systemLocation)
{
    return systemLocation.startsWith(windowsDevicePrefix) ? systemLocation.mid(windowsDevicePrefix.size())
                                                          : systemLocation;
}

QStringList extraPortLocations(const QStringList &systemLocations)
{
    QStringList covered;
    for (const QString &name : standardPortNames())
        covered << systemPortName(name);
    QStringList extra;
    for (const QString &systemLocation : systemLocations) {
        const QString location = portLocationName(systemLocation);
        if (!location.isEmpty() && !covered.contains(location) && !extra.contains(location))
            extra << location;
    }
    return extra;
}

QString portLabel(const QString &name, const QString &description)
{
    const QString shown = description.trimmed();
    return shown.isEmpty() ? name : name + descriptionOpen + shown + descriptionClose;
}

QString portFromLabel(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype open = trimmed.indexOf(descriptionOpen);
    if (open > 0 && trimmed.endsWith(descriptionClose))
        return trimmed.left(open).trimmed();
    return trimmed;
}
