#pragma once

#include "fuzzseed.h"

#include <QList>

// Starting inputs for the row and pump file fuzzers, built from the simulator's pumps.

// Single frames of every kind, among them a pump with unknown mode and alarm codes and BCD that is
// not valid and one with every field at its largest, so that every text rule is reached from the
// start.
QList<FuzzSeed> rowSeeds();
// Pump files as the simulator writes them (the same odd and widest pumps too), an empty one and a
// refused one.
QList<FuzzSeed> pumpFileSeeds();
