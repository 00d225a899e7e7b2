#pragma once

#include <QVariant>

// The tables hold texts, never NULL: a null string (an empty field, no choice made) is stored as
// the empty text, so that selects on '' find it. The one rule for every value written, bound or
// written in, and for every value compared with a stored one.
QVariant storedValue(const QVariant &value);
