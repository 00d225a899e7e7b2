#pragma once

#include <QFont>

// The report's face: WenQuanYi Micro Hei (or Zen Hei). Its glyphs map back to the characters
// they show, so the PDF's text reads back exactly as printed. Sizes are in page units.
QFont reportFont(int size, bool bold = false);
