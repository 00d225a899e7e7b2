#pragma once

#include <QByteArray>

// Line noise dense with frame headers (0x55, a kind byte, a random length) that stresses the scan
// but never holds a frame with a good checksum. It ends in a stretch without headers longer than
// any frame, so every candidate ends inside the block and repeating the block keeps both
// properties: the frames sent after it are the only ones a scan can take.
QByteArray headerNoise(qsizetype size, quint32 seed);
