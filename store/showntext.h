#pragma once

#include <QString>

// A stored text as a view shows it: no cell lays out more than maxShownCharacters, however long
// the stored text is (laying out millions of characters stalls or crashes the text engine).
inline constexpr int maxShownCharacters = 256;

// The text itself when short enough, otherwise its beginning with "…" at the end.
QString shownText(const QString &text);
