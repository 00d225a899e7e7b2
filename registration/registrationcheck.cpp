/*
 * Checks the typed figures in the order age, height, weight and returns the message for the first
 * that fails.
 */
#include "registrationcheck.h"

#include <QRegularExpression>

namespace {

struct Range {
    double lowest;
    double highest;
    bool wholeNumber;
};

bool acceptable(const QString &typed, const Range &range)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return true;
    // Plain digits with at most one decimal point: no signs, exponents, "inf" or "nan".
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (!(range.wholeNumber ? whole : decimal).match(text).hasMatch())
        return false;
    const double value = text.toDouble();
    // Both ends are allowed: 150 is an age, 151 is not.
    return value >= range.lowest && value <= range.highest;
}

} // namespace

QString registrationProblem(const QString &age, const QString &height, const QString &weight)
{
    if (!acceptable(age, {0, 150, true}))
        return QStringLiteral("年龄应为 0 到 150 之间的整数");
    if (!acceptable(height, {30, 250, false}))
        return QStringLiteral("身高应为 30 到 250 之间的数（厘米）");
    if (!acceptable(weight, {1, 300, false}))
        return QStringLiteral("体重应为 1 到 300 之间的数（千克）");
    return {};
}
