#pragma once

#include <QString>

// A face installed for this run alone under another family's name (Windows's own Chinese faces
// are not there to install): the glyphs of Debian's WenQuanYi Micro Hei, named family, with
// family's letters without spaces as its PostScript name, which a PDF records.
// Returns the application font id, or -1 (a warning says why).
int addStandInFont(const QString &family);

// The PostScript name a stand-in of family has: "Microsoft YaHei" is "MicrosoftYaHei".
QString standInPostScriptName(const QString &family);
