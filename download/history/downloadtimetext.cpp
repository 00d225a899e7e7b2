#include "downloadtimetext.h"

#include "recordtime.h"

QString downloadTimeText(const QDateTime &saved, const QDateTime &pumpTime)
{
    const QString pump = pumpTime.isValid() ? QStringLiteral("泵时间 %1").arg(RecordTime::momentText(pumpTime))
                                            : QStringLiteral("泵时间无效");
    return QStringLiteral("%1\n%2").arg(RecordTime::momentText(saved), pump);
}
