/*
 * Maps a frame kind to its place in the list of kinds, which the scanner uses as its flag index,
 * and to its progress message.
 */
#include "framekind.h"

namespace FrameKind {

int indexOf(int kind)
{
    for (int i = 0; i < int(all.size()); ++i)
        if (all[i] == kind)
            return i;
    // Callers must test for this before indexing with the result.
    return -1;
}

QString progressText(int kind)
{
    switch (kind) {
    case Identity: return QStringLiteral("接收机身标识成功......");
    case SystemParameters: return QStringLiteral("接收系统关键参数成功......");
    case BolusRecords: return QStringLiteral("接收餐前大剂量输注记录成功......");
    case DailyTotalRecords: return QStringLiteral("接收日总量输注记录成功......");
    case PrimingRecords: return QStringLiteral("接收排气记录成功......");
    case AlarmRecords: return QStringLiteral("接收报警记录成功......");
    default: return {};
    }
}

} // namespace FrameKind
