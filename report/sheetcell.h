#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// One value as a spreadsheet cell. Its kind decides how a spreadsheet reads it: a code stays
// text so that leading zeros stay, an amount is a number that sums, a date sorts as a date.
struct SheetCell {
    enum class Kind { Empty, Text, Number, Date, Time, Moment };

    Kind kind = Kind::Empty;
    QString text;      // Text: the text, cut to fit; Number: the stored text
    double number = 0; // Number
    QDate date;        // Date, Moment
    QTime time;        // Time, Moment
    int cutFrom = 0;   // Text: the length of the stored text when it had to be cut, else 0
    int decimals = 0;  // Number: the decimal places it is shown with (those of its column)

    // What a spreadsheet shows in the cell, in the forms the cells are formatted with.
    QString shown() const;
};

namespace SheetCells {

// The longest text a spreadsheet cell holds.
inline constexpr int maxTextLength = 32767;
inline const QString cutMark = QStringLiteral("…");

// Empty stays an empty cell; a longer text than a cell holds is cut, ending in cutMark.
SheetCell text(const QString &stored);
// A number when the stored text is one, the text otherwise.
SheetCell number(const QString &stored);
// The date or the time when valid, the stored text otherwise.
SheetCell date(const QDate &date, const QString &stored);
SheetCell time(const QTime &time, const QString &stored);
SheetCell moment(const QDateTime &moment, const QString &stored);

} // namespace SheetCells
