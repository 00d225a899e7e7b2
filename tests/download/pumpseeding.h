#pragma once

#include "pumpencoder.h"

#include <QString>

// Stores a pump as an earlier download would have left it, through the save logic itself.
bool storePump(const SimPump &pump, const QString &userName);
