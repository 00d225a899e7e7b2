#pragma once

#include <QString>

#include <optional>

// Age, height and weight as a registration may store them. The same bounds decide whether a
// stored value (from an older version or a file edited elsewhere) is used for a figure: a value
// outside them is shown marked and used for nothing.
namespace BodyMeasure {

enum class Kind { Age, Height, Weight };

struct Bounds {
    double lowest;
    double highest;
    bool wholeNumber;
};

Bounds bounds(Kind kind);
// Whether a typed or stored text is empty or a plain number within the bounds (no sign,
// exponent, "inf" or "nan").
bool acceptable(const QString &text, Kind kind);
// The value of a text that is acceptable and not empty; none otherwise.
std::optional<double> plausible(const QString &text, Kind kind);
// A stored text as shown beside its label: with its unit when plausible, marked when it is not.
QString shown(const QString &stored, Kind kind, const QString &unit);

} // namespace BodyMeasure
