#include "bodymeasures.h"

#include <QRegularExpression>

namespace BodyMeasure {

Bounds bounds(Kind kind)
{
    switch (kind) {
    case Kind::Age: return {0, 150, true};
    case Kind::Height: return {30, 250, false};
    case Kind::Weight: return {1, 300, false};
    }
    return {};
}

std::optional<double> plausible(const QString &text, Kind kind)
{
    const QString trimmed = text.trimmed();
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    const Bounds range = bounds(kind);
    if (!(range.wholeNumber ? whole : decimal).match(trimmed).hasMatch())
        return std::nullopt;
    const double value = trimmed.toDouble();
    if (value < range.lowest || value > range.highest)
        return std::nullopt;
    return value;
}

bool acceptable(const QString &text, Kind kind)
{
    return text.trimmed().isEmpty() || plausible(text, kind).has_value();
}

QString shown(const QString &stored, Kind kind, const QString &unit)
{
    const QString trimmed = stored.trimmed();
    if (trimmed.isEmpty())
        return {};
    if (plausible(trimmed, kind))
        return trimmed + unit;
    const Bounds range = bounds(kind);
    return QStringLiteral("%1（不在 %2–%3%4 之内，未采用）")
        .arg(trimmed)
        .arg(range.lowest)
        .arg(range.highest)
        .arg(unit);
}

} // namespace BodyMeasure
