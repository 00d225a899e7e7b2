#pragma once

#include <QRectF>

// The report's page in tenths of a millimetre on A4 portrait: every position and size of the
// pages is named here. Rows have fixed heights, so how many fit on a page does not depend on
// the data or the fonts installed.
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
inline constexpr int ruleGap = 10;       // header and footer text to their rule
inline constexpr int titleGap = 60;      // the title to the user's name in the header
inline constexpr int rangeLineHeight = 45; // the range, over the user's name in the header

// Font sizes.
inline constexpr int titleFont = 46;
inline constexpr int headingFont = 36;
inline constexpr int textFont = 30;
inline constexpr int smallFont = 25;
inline constexpr int chartFont = smallFont - 4;

// Table cells: text keeps this far from a cell's side.
inline constexpr int cellPadding = 12;

// Detail tables: 序号, 日期, 时间 and the value.
inline constexpr int titleHeight = 90;
inline constexpr int headRowHeight = 64;
inline constexpr int rowHeight = 54;
inline constexpr int rowsPerPage = (bodyBottom - bodyTop - titleHeight - headRowHeight) / rowHeight;
inline constexpr int numberWidth = 260;
inline constexpr int dateWidth = 460;
inline constexpr int timeWidth = 380;
inline constexpr int valueWidth = 700;

// The first page's sections, one under the other.
namespace Summary {
inline constexpr int headingHeight = 62;
inline constexpr int headingRuleRise = 6; // the rule under a heading, above its bottom
inline constexpr int lineHeight = 48;
inline constexpr int sectionGap = 18;
inline constexpr int left = sideMargin;
inline constexpr int fullWidth = width - 2 * sideMargin;
// Charts take the left part of their section, tables the right.
inline constexpr int chartWidth = 1100;
inline constexpr int chartToTable = 20;
inline constexpr int sideTableLeft = left + chartWidth + chartToTable;
inline constexpr int sideTableWidth = fullWidth - chartWidth - chartToTable;

// Label widths of the label/value sections.
inline constexpr int userLabelWidth = 230;
inline constexpr int parameterLabelWidth = 330;
inline constexpr int bolusLabelWidth = 210;
inline constexpr int alarmLabelWidth = 420;
inline constexpr int userColumns = 2;
inline constexpr int parameterColumns = 3;
inline constexpr int bolusColumns = 3;
inline constexpr int alarmColumns = 3;
inline constexpr int splitLabelWidth = 230;
inline constexpr int splitColumns = 3;

// The basal section: the chart drawn in the panel's own pixel sizes, then scaled onto the page,
// and the rates in two blocks of 时段, 时间, 基础率 beside it.
inline constexpr int basalChartPixels = 700;
inline constexpr int basalLabelPixels = 13;
inline constexpr int basalScalePixels = 12;
inline constexpr int basalTitlePixels = 14;
inline constexpr int basalRowHeight = 38;
inline constexpr int basalPeriodWidth = 80;
inline constexpr int basalTimeWidth = 140;
inline constexpr int basalRateWidth = sideTableWidth / 2 - basalPeriodWidth - basalTimeWidth;
inline constexpr int basalTotalLabel = 200;

// The daily-total section: the chart, the ranges' table and the notes under it.
inline constexpr int dailyChartHeight = 400;
// 有记录 holds "recorded/calendar" days: two-digit years span up to 36,525 days, "36525/36525".
inline constexpr int spanWidth = 135;
inline constexpr int recordedWidth = 185;
inline constexpr int meanWidth = 145;
inline constexpr int highestWidth = 108;
inline constexpr int lowestWidth = sideTableWidth - spanWidth - recordedWidth - meanWidth - highestWidth;
inline constexpr int noteGap = 6;
inline constexpr int noteHeight = 38;
} // namespace Summary

// The daily-total chart inside its rectangle.
namespace DailyChart {
inline constexpr int axisLeft = 90;   // room for the unit scale
inline constexpr int axisBottom = 60; // room for the dates
inline constexpr int axisTop = 40;    // room for the unit over the scale
inline constexpr int axisRight = 70;  // room for half of the newest day's label
inline constexpr int scaleGap = 10;   // scale values to the axis
inline constexpr int scaleTextHeight = 40;
inline constexpr int labelGap = 16;   // between two date labels
inline constexpr int labelDrop = 4;   // date labels below the axis
} // namespace DailyChart

// The 概览 page: the figures of the chosen range, section under section.
namespace Overview {
inline constexpr int hourChartWidth = 1100;
inline constexpr int hourChartHeight = 340;
inline constexpr int hourAxisLeft = 80;     // room for the count scale
inline constexpr int hourAxisTop = 40;      // room for the unit over the scale
inline constexpr int hourAxisBottom = 44;   // room for the hours
inline constexpr int hourScaleLines = 4;
inline constexpr int hourLabelEvery = 3;    // every third hour is written under the axis
inline constexpr double hourBarShare = 0.7; // of a slot's width
inline constexpr int windowTextLeft = Summary::sideTableLeft;
inline constexpr int windowTextWidth = Summary::sideTableWidth;
// The weekly alarm table: the most frequent names, the newest weeks.
inline constexpr int alarmNameWidth = 420;
inline constexpr int alarmTotalWidth = 140;
inline constexpr int alarmRows = 8;
inline constexpr int alarmWeekColumns = 10;
inline constexpr int alarmWeekWidth = (Summary::fullWidth - alarmNameWidth - alarmTotalWidth) / alarmWeekColumns;
// A week's heading: its first day, its last, and how many days of it the range holds.
inline constexpr int alarmHeadLines = 3;
inline constexpr int alarmHeadLineHeight = 30;
inline constexpr int alarmHeadPadding = 4;
inline constexpr int alarmHeadHeight = alarmHeadLines * alarmHeadLineHeight + 2 * alarmHeadPadding;
} // namespace Overview

// The 日历 page: a title, the range, a legend, the weekday names, then up to 5 weeks of day cells.
namespace Calendar {
inline constexpr int rangeHeight = 56;
inline constexpr int legendHeight = 50;
inline constexpr int weekdayHeight = headRowHeight;
inline constexpr int days = 7;
inline constexpr int cellWidth = (width - 2 * sideMargin) / days;
inline constexpr int cellHeight = 440;
inline constexpr int cellLineHeight = 40; // one figure of a day
inline constexpr int cellLineGap = 6;     // under a figure that took two lines
inline constexpr int dateHeight = 50;     // the day's date over its figures
inline constexpr int flaggedBorder = 6;
} // namespace Calendar

// The visits side by side: a row per saved download, as many lines high as its fullest cell.
namespace VisitTable {
inline constexpr int noteHeight = 44;
inline constexpr int notesHeight = 2 * noteHeight; // what the averages cover, what was left out
inline constexpr int headHeight = 2 * 38;          // a heading may take two lines
inline constexpr int lineHeight = 38;
inline constexpr int rowPadding = 8; // above the first line and below the last
inline constexpr int timeWidth = 330; // the saved time, and the pump's clock beside it
inline constexpr int totalWidth = 160;
inline constexpr int shareWidth = 170; // 日均基础量 and 日均大剂量
inline constexpr int perDayWidth = 165; // 大剂量次数 and 平均换管间隔
inline constexpr int programmedWidth = 180;
inline constexpr int changesWidth =
    width - 2 * sideMargin - timeWidth - totalWidth - 2 * shareWidth - 2 * perDayWidth - programmedWidth;
// The height left for rows below the title, the notes and the heading.
inline constexpr int rowsRoom = bodyBottom - bodyTop - titleHeight - notesHeight - headHeight;
} // namespace VisitTable

inline QRectF body()
{
    return QRectF(sideMargin, bodyTop, width - 2 * sideMargin, bodyBottom - bodyTop);
}

} // namespace ReportPage
