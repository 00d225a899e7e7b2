#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Stored amounts are texts such as "0.8" or "12.5"; these read them without changing them.
namespace StoredNumber {

// Amounts (units of insulin) are stored with at most one decimal; every amount shown or computed
// from them is written with one, so that a column lines up and a sum reads as the pump's own.
inline constexpr int amountDecimals = 1;

// The sum of some stored texts and how many of them were not numbers and so added nothing.
struct Sum {
    QString text;
    int skipped = 0;
};

// The value of a stored text, or nothing when it is not a finite number.
std::optional<double> value(const QString &stored);
// Digits after the decimal point in a stored number text.
int decimals(const QString &stored);
// The sum of the numbers among the texts, written with as many decimals as the most precise of
// them, so that it equals the sum of the texts as printed.
Sum sum(const QStringList &stored);
// A computed value with the given decimals, a half rounded up on its decimal digits, as by hand:
// 40.025 gives 40.03 although its binary value lies just below.
QString rounded(double value, int decimals);

} // namespace StoredNumber
