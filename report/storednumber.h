#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Stored amounts are texts such as "0.8" or "12.5"; these read them without changing them.
namespace StoredNumber {

// The value of a stored text, or nothing when it is not a finite number.
std::optional<double> value(const QString &stored);
// Digits after the decimal point in a stored number text.
int decimals(const QString &stored);
// The sum of the numbers among the texts, written with as many decimals as the most precise of
// them, so that it equals the sum of the texts as printed. Texts that are not numbers add nothing.
QString sum(const QStringList &stored);

} // namespace StoredNumber
