#include "parametertext.h"

#include "pumpcolumns.h"

QString shownParameterText(int column, const QString &stored)
{
    switch (column) {
    case ParameterColumn::TempBasalPercent: return QStringLiteral("%1%").arg(stored);
    case ParameterColumn::TempBasalMinutes: return QStringLiteral("%1分钟").arg(stored);
    default: return stored;
    }
}
