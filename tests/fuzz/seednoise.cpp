/*
 * Draws bytes from a seeded generator, about half from a short alphabet and half from all 256
 * values; equal arguments repeat them.
 */
#include "seednoise.h"

#include <QRandomGenerator>

QByteArray seedNoise(int size, quint32 seed)
{
    static const char alphabet[] = {0x55, char(0xFA), char(0xF1), char(0xF2), char(0xF6), char(0xF7), 0x00, 0x13};
    QRandomGenerator random(seed);
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += random.bounded(2) ? alphabet[random.bounded(int(sizeof alphabet))] : char(random.bounded(256));
    return bytes;
}
