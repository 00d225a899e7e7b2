#pragma once

#include <QString>

// A body code as part of a file name: it comes from the pump, so only lowercase ASCII letters
// and digits are kept and every other character becomes "_" with its four hex digits. It can
// never name another folder, and two different codes never give the same name.
QString fileNamePart(const QString &bodyCode);
