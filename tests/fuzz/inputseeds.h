#pragma once

#include "fuzzseed.h"

#include <QList>

// Database URLs as people write them: files, servers with every part, and the refused shapes
// (passwords, unknown items, bad ports), so that every branch is reached from the start.
QList<FuzzSeed> urlSeeds();
// Captures of the simulator's pumps, whole and in pieces, with noise, damage, a huge length and
// a line pulled in the middle of a frame.
QList<FuzzSeed> captureSeeds();
