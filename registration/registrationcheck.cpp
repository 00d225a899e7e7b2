#include "registrationcheck.h"

#include "bodymeasures.h"

using BodyMeasure::Kind;

RegistrationProblem registrationProblem(const QString &age, const QString &height, const QString &weight)
{
    if (!BodyMeasure::acceptable(age, Kind::Age))
        return {RegistrationField::Age, QStringLiteral("年龄应为 0 到 150 之间的整数")};
    if (!BodyMeasure::acceptable(height, Kind::Height))
        return {RegistrationField::Height, QStringLiteral("身高应为 30 到 250 之间的数（厘米）")};
    if (!BodyMeasure::acceptable(weight, Kind::Weight))
        return {RegistrationField::Weight, QStringLiteral("体重应为 1 到 300 之间的数（千克）")};
    return {};
}
