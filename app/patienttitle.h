#pragma once

#include <QString>

class PumpDatabase;

// The shown pump's user named in the window title, so that a doctor sees whose data this is:
// "胰岛素泵数据下载软件 V2.01 — 张三（31415933919）"; the program's name alone without a pump.
QString windowTitleFor(const QString &userName, const QString &bodyCode);
// The user name of the pump's newest registration row, on one line; empty without one.
QString registeredUserName(PumpDatabase &db, const QString &bodyCode);
