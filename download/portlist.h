#pragma once

#include <QStringList>

// The names the port list always offers: "COM1" to "COM16".
QStringList standardPortNames();

// Devices to offer after the standard names: those of the system's serial devices that no
// standard name already opens, each once, in the order given. Windows's device names
// ("\\.\COM3") are given as the port names they stand for ("COM3").
QStringList extraPortLocations(const QStringList &systemLocations);

// The name the list uses for a system's device location: Windows's "\\.\COM3" is "COM3".
QString portLocationName(const QString &systemLocation);

// A port as the list shows it: its name, with the system's description of the device when
// there is one, as "COM3（USB 串口）".
QString portLabel(const QString &name, const QString &description);

// The port a shown label or a typed text names: the description dropped, the text trimmed.
QString portFromLabel(const QString &text);
