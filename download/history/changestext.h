#pragma once

#include "lastchanges.h"

#include <QString>
#include <QStringList>

// Each differing parameter and basal period as "name：old → new", with units, parameters first.
QStringList changeLines(const DownloadChanges &changes);

// The comparison of a pump's last two downloads as the user reads it: both download times, then
// each differing parameter and basal period as old → new.
QString changesText(const QString &bodyCode, const LastChanges &last);
