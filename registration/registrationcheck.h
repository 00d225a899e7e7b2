#pragma once

#include <QString>

// Why the typed age, height or weight cannot be stored, naming the field; empty when all are
// acceptable. Each may be left empty.
QString registrationProblem(const QString &age, const QString &height, const QString &weight);
