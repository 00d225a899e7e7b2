#pragma once

#include "dayrange.h"

#include <QDate>
#include <QString>

#include <optional>

// The range a report is asked for: a choice, or 自定义 between from and to, where an invalid
// date leaves that side open (the pump's first or last dated record). The default is the
// report's own 最近14天.
struct RangeRequest {
    RangeChoice choice = RangeChoice::Last14Days;
    QDate from;
    QDate to;
    // Days before the first record or after the last are left out (a range typed on a command
    // line, where any years may be written).
    bool cutToRecords = false;
};

// The days of a request: one open side of 自定义 takes the span's first or last day; a request
// open on both sides has no days. A request to be cut that reaches before the first record or
// after the last gets the records' days only (the range then marked cutToRecords).
DayRange resolveRequest(const RangeRequest &request, const RangeAnchors &anchors);
DayRange cutToRecords(const DayRange &asked, const RangeAnchors &anchors);

// The days from since to until (yyyy-MM-dd, either left out), as typed on a command line; a
// year a pump cannot record is refused, and the range is cut to the records.
// Without either the report's default; problem says in Chinese why the texts are refused.
struct ParsedRange {
    RangeRequest request;
    QString problem; // empty when the texts name a range
};
ParsedRange parseRangeTexts(const std::optional<QString> &since, const std::optional<QString> &until);
