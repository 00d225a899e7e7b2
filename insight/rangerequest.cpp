#include "rangerequest.h"

#include "recordtime.h"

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
    return resolveRange(RangeChoice::Custom, anchors, from, to);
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
    if (from.isValid() && to.isValid() && from > to)
        return refuse(QStringLiteral("--since 的日期 %1 晚于 --until 的日期 %2")
                          .arg(RecordTime::dateText(from), RecordTime::dateText(to)));
    parsed.request = {RangeChoice::Custom, from, to};
    return parsed;
}
