#pragma once

#include <QString>

enum class RegistrationField { None, Age, Height, Weight };

// Why the typed age, height or weight cannot be stored, and which field it is about.
struct RegistrationProblem {
    RegistrationField field = RegistrationField::None;
    QString message; // names the field; empty when all are acceptable
};

// Each may be left empty.
RegistrationProblem registrationProblem(const QString &age, const QString &height, const QString &weight);
