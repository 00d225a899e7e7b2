#pragma once

#include <QByteArrayView>
#include <QString>

// The receive-area dump of some bytes: each byte in lowercase hex without a leading zero,
// followed by one blank (0x55 0x0A 0x00 give "55 a 0 ").
QString receivedHexText(QByteArrayView bytes);
