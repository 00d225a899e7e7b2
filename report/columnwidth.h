#pragma once

#include <QString>

// Spreadsheet column widths from the texts shown in them: the format has no automatic fit, so
// the width is worked out when the file is written, in character widths.
namespace ColumnWidth {

// A column never grows past this, however long a text in it is.
inline constexpr int maxWidth = 60;
// Room beside the widest text, so that it does not touch the cell's border.
inline constexpr int padding = 2;

// The width a text takes: a Chinese, Japanese or Korean character or a full-width form counts
// two, any other character one. Of several lines the widest counts.
int textWidth(const QString &text);
// The width of a column whose widest text takes widestText.
int columnWidth(int widestText);

} // namespace ColumnWidth
