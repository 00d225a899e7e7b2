/*
 * Formats raw bytes as readable hex text.
 */
#include "receivedhex.h"

QString receivedHexText(QByteArrayView bytes)
{
    QString text;
    // At most two digits and a blank per byte.
    text.reserve(bytes.size() * 3);
    for (char byte : bytes) {
        text += QString::number(quint8(byte), 16);
        text += QLatin1Char(' ');
    }
    return text;
}
