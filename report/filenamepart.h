#pragma once

#include <QString>

// A body code as part of a file name: it comes from the pump, so only ASCII letters and digits
// are kept and everything else becomes "_", and it can never name another folder.
QString fileNamePart(const QString &bodyCode);
