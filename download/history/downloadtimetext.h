#pragma once

#include <QDateTime>
#include <QString>

// When a download was taken, as every view names it: the workstation's time of the save, then
// the pump's own clock at the download, which may run off (two lines: "2027-01-02 15:30",
// "泵时间 2026-12-27 09:00", or "泵时间无效").
QString downloadTimeText(const QDateTime &saved, const QDateTime &pumpTime);
