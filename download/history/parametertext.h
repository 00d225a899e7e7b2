#pragma once

#include <QString>

// A stored parameter as the panel shows it: a number with its unit ("100%", "30 分钟", "12.5 U"),
// the pump's clock with a four-digit year, a text as stored.
QString shownParameterText(int column, const QString &stored);
