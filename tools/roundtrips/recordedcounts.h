#pragma once

#include "roundtripactions.h"

#include <QMap>
#include <QString>
#include <QStringList>

// The checked-in file of each action's round trips: lines "KEY COUNT", '#' starting a comment.
namespace RecordedCounts {

// Empty with error set when the file cannot be read or a line is not "KEY COUNT".
QMap<QString, int> read(const QString &path, QString *error);
// What fails the run: an action that failed, took more round trips than recorded, or has no
// recorded count; a recorded action not run.
QStringList faults(const QList<RoundTripActions::Count> &counts, const QMap<QString, int> &recorded);
// The actions that took fewer than recorded.
QStringList gains(const QList<RoundTripActions::Count> &counts, const QMap<QString, int> &recorded);

} // namespace RecordedCounts
