#pragma once

#include <QRectF>

// The report's page in tenths of a millimetre on A4 portrait. Rows have fixed heights, so how
// many fit on a page does not depend on the data or the fonts installed.
namespace ReportPage {

inline constexpr int width = 2100;
inline constexpr int height = 2970;
inline constexpr int sideMargin = 150;
inline constexpr int headerTop = 110;
inline constexpr int headerBottom = 220; // the rule under the header
inline constexpr int footerTop = 2790;   // the rule over the footer
inline constexpr int footerBottom = 2870;
inline constexpr int bodyTop = 260;
inline constexpr int bodyBottom = 2760;

// Detail tables.
inline constexpr int titleHeight = 90;
inline constexpr int headRowHeight = 64;
inline constexpr int rowHeight = 54;
inline constexpr int rowsPerPage = (bodyBottom - bodyTop - titleHeight - headRowHeight) / rowHeight;

// Font sizes.
inline constexpr int titleFont = 46;
inline constexpr int headingFont = 36;
inline constexpr int textFont = 30;
inline constexpr int smallFont = 25;

inline QRectF body()
{
    return QRectF(sideMargin, bodyTop, width - 2 * sideMargin, bodyBottom - bodyTop);
}

} // namespace ReportPage
