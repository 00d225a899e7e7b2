#include "rangerequest.h"

#include "recordtime.h"

#include <tuple>

namespace {

// The one date form the command line takes: four-digit year, two-digit month and day.
const QString typedDateFormat = QStringLiteral("yyyy-MM-dd");

QDate typedDate(const QString &text)
{
    return QDate::fromString(text.trimmed(), typedDateFormat);
}

} // namespace

DayRange resolveRequest(const RangeRequest &request, const RangeAnchors &anchors)
{
    // Open on both sides names no days: a visit whose clock is unreadable has no days before it.
    if (request.choice != RangeChoice::Custom || (!request.from.isValid() && !request.to.isValid()))
        return resolveRange(request.choice, anchors, request.from, request.to);
    const QDate from = request.from.isValid() ? request.from : anchors.firstRecord;
    const QDate to = request.to.isValid() ? request.to : anchors.lastRecord;
    const DayRange asked = resolveRange(RangeChoice::Custom, anchors, from, to);
    return request.cutToRecords ? cutToRecords(asked, anchors) : asked;
}

DayRange cutToRecords(const DayRange &asked, const RangeAnchors &anchors)
{
    const DayRange records{anchors.firstRecord, anchors.lastRecord};
    const DayRange held = asked.intersected(records);
    // Days before the first record and after the last are blank pages; asked days without any
    // record stay as asked (the report says there are none).
    if (held.isEmpty() || (held.first == asked.first && held.last == asked.last))
        return asked;
    DayRange cut = held;
    cut.cutToRecords = true;
    return cut;
}

ParsedRange parseRangeTexts(const std::optional<QString> &since, const std::optional<QString> &until)
{
    ParsedRange parsed;
    if (!since && !until)
        return parsed;
    const auto refuse = [&](const QString &problem) {
        parsed.problem = problem;
        return parsed;
    };
    const QDate from = since ? typedDate(*since) : QDate();
    const QDate to = until ? typedDate(*until) : QDate();
    if (since && !from.isValid())
        return refuse(QStringLiteral("--since 的日期“%1”无效，应写作 2025-01-01").arg(*since));
    if (until && !to.isValid())
        return refuse(QStringLiteral("--until 的日期“%1”无效，应写作 2025-01-31").arg(*until));
    for (const auto &[option, date, text] : {std::tuple{"--since", from, since}, std::tuple{"--until", to, until}})
        if (date.isValid() && (date.year() < RecordTime::firstRecordYear || date.year() > RecordTime::lastRecordYear))
            return refuse(QStringLiteral("%1 的日期“%2”不在泵能记录的年份内（%3 至 %4 年）")
                              .arg(QLatin1String(option), *text)
                              .arg(RecordTime::firstRecordYear)
                              .arg(RecordTime::lastRecordYear));
    if (from.isValid() && to.isValid() && from > to)
        return refuse(QStringLiteral("--since 的日期 %1 晚于 --until 的日期 %2")
                          .arg(RecordTime::dateText(from), RecordTime::dateText(to)));
    parsed.request = {RangeChoice::Custom, from, to, true};
    return parsed;
}
