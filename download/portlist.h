#pragma once

#include <QStringList>

// The names the port list always offers: "COM1" to "COM16".
QStringList standardPortNames();

// Devices to offer after the standard names: those of the system's serial devices that no
// standard name already opens, each once, in the order given.
QStringList extraPortLocations(const QStringList &systemLocations);
