#pragma once

#include <QString>

// A stored parameter as the panel shows it: the temporary basal rate with "%", its duration with
// "分钟", every other column as stored.
QString shownParameterText(int column, const QString &stored);
