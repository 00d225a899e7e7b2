#pragma once

#include <QByteArray>

// Reproducible noise, half of it start bytes and kind bytes, for the fuzzers' seeds.
QByteArray seedNoise(int size, quint32 seed);
