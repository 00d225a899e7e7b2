/*
 * Names the frame kinds that have not arrived, asking the caller's function about each kind in
 * turn.
 */
#include "missingkinds.h"

#include <QStringList>

namespace {
QString kindName(FrameKind::Code kind)
{
    switch (kind) {
    case FrameKind::Identity: return QStringLiteral("机身标识");
    case FrameKind::SystemParameters: return QStringLiteral("系统关键参数");
    case FrameKind::BolusRecords: return QStringLiteral("餐前大剂量输注记录");
    case FrameKind::DailyTotalRecords: return QStringLiteral("日总量输注记录");
    case FrameKind::PrimingRecords: return QStringLiteral("排气记录");
    case FrameKind::AlarmRecords: return QStringLiteral("报警记录");
    // Listed in place of a default, so that a compiler can warn when a new kind has no name here.
    // None gives an empty name.
    case FrameKind::None: break;
    }
    return {};
}
} // namespace

QString missingKindsText(const std::function<bool(FrameKind::Code)> &received)
{
    QStringList missing;
    for (FrameKind::Code kind : FrameKind::all)
        if (!received(kind))
            missing << kindName(kind);
    // With two kinds missing the result reads "未收到：排气记录、报警记录".
    return missing.isEmpty() ? QString() : QStringLiteral("未收到：%1").arg(missing.join(QStringLiteral("、")));
}
