#include "framekind.h"

namespace FrameKind {

Code fromKindByte(quint8 kindByte)
{
    // Asked for every start byte in the line, so a table rather than a search.
    static const std::array<Code, 256> kinds = [] {
        std::array<Code, 256> table;
        table.fill(None);
        for (Code kind : all)
            table[size_t(kind & 0xFF)] = kind;
        return table;
    }();
    return kinds[kindByte];
}

QString progressText(Code kind)
{
    switch (kind) {
    case Identity: return QStringLiteral("接收机身标识成功......");
    case SystemParameters: return QStringLiteral("接收系统关键参数成功......");
    case BolusRecords: return QStringLiteral("接收餐前大剂量输注记录成功......");
    case DailyTotalRecords: return QStringLiteral("接收日总量输注记录成功......");
    case PrimingRecords: return QStringLiteral("接收排气记录成功......");
    case AlarmRecords: return QStringLiteral("接收报警记录成功......");
    case None: break;
    }
    return {};
}

} // namespace FrameKind
