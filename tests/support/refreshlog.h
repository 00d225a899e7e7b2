#pragma once

#include <QString>
#include <QStringList>

// The main window's explorer refreshes, read from its debug log ("pump.refresh").
namespace RefreshLog {

// Starts recording; call once, in initTestCase.
void start();
void clear();
// One entry per refresh, as refreshOf() writes it.
QStringList entries();
QString refreshOf(const QString &bodyCode);

} // namespace RefreshLog
