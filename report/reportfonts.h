#pragma once

#include <QFont>

// The report's face: on Windows its own Chinese faces (Microsoft YaHei, else SimSun) first; on
// Debian WenQuanYi Micro Hei (or Zen Hei), whose glyphs map back to the characters they show, so
// the PDF's text reads back exactly as printed. Sizes are in page units.
QFont reportFont(int size, bool bold = false);
