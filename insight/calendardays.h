#pragma once

#include "insightfigures.h"

#include <QDate>
#include <QList>

#include <optional>

struct PumpRecords;

inline constexpr int daysPerCalendarWeek = 7;
// As many weeks as a printed page holds; a longer range goes on to further pages.
inline constexpr int weeksPerCalendarPage = 5;

// One calendar day of a pump: what its records say, as the overview's figures count them.
struct CalendarDay {
    QDate date;
    bool inRange = false;    // the first and last week are filled up with days outside the range
    bool hasRecords = false; // a validly dated record of any of the four tables
    std::optional<double> total; // the day's daily total, as the basal/bolus split takes it
    int boluses = 0;             // 餐前大剂量 records of the day
    bool siteChange = false;     // a fill of the infusion set on the day
    int alarms = 0;
    bool bolusOverTotal = false;   // its boluses add up to more than its total
    bool longSiteInterval = false; // its fill ends an interval over the usual days

    bool flagged() const { return bolusOverTotal || longSiteInterval; }
};

// Monday to Sunday.
struct CalendarWeek {
    QList<CalendarDay> days;
};

// The weeks the figures' range touches, Monday first, each day filled from the stored records.
// The flags are those of the figures themselves, so the calendar marks what they report.
QList<CalendarWeek> calendarWeeks(const PumpRecords &data, const InsightFigures &figures);

// The weeks cut into pages of at most weeksPerPage, in order.
QList<QList<CalendarWeek>> calendarPages(const QList<CalendarWeek> &weeks, int weeksPerPage = weeksPerCalendarPage);
