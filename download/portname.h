#pragma once

#include <QString>

// The device to open for a name typed or picked in the port list. The text is trimmed;
// on Linux "COMn" means /dev/ttyS(n-1), anything else is used as typed.
QString systemPortName(const QString &typed);
