#pragma once

#include <QString>

// The rules by which decoded bytes and numbers become stored texts.

// A byte as two lowercase hex digits: packed BCD 0x23 gives "23"; 0x3A gives "3a" unchecked.
QString bcdText(quint8 byte);
// Six significant digits, no trailing zeros: 12.0 gives "12", 12.5 gives "12.5".
QString numberText(float value);
// A basal rate with exactly one decimal: 1.0 gives "1.0".
QString basalText(float rate);
// Infusion mode number to its name; "未知模式（n）" for unknown numbers.
QString modeText(int mode);
// Alarm code text ("0".."5") to its name; "未知报警（代码c）" for any other text.
QString alarmText(const QString &code);
