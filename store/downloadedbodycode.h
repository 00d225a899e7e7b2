#pragma once

#include <QString>

// A body code as a download gives it: the identity frame's eleven code bytes, one hexadecimal digit
// each. A code in a file that is not of this form was not written by a download (a path, a line
// break, a terminal sequence): such a pump is not taken from the file.
inline constexpr int downloadedBodyCodeLength = 11;

bool isDownloadedBodyCode(const QString &code);
