/*
 * Builds the fixed COM names and filters the system's device list against the devices those names
 * open.
 */
#include "portlist.h"

#include "portname.h"

QStringList standardPortNames()
{
    QStringList names;
    for (int n = 1; n <= 16; ++n)
        names << QStringLiteral("COM%1").arg(n);
    return names;
}

QStringList extraPortLocations(const QStringList &systemLocations)
{
    QStringList covered;
    // Locations are device paths, so the names are mapped first: on Linux COM1 covers /dev/ttyS0.
    for (const QString &name : standardPortNames())
        covered << systemPortName(name);
    QStringList extra;
    for (const QString &location : systemLocations)
        if (!location.isEmpty() && !covered.contains(location) && !extra.contains(location))
            extra << location;
    return extra;
}
