#pragma once

// Prefers the Simplified Chinese glyphs where fontconfig would pick another CJK variant,
// and maps the Song face the forms ask for to an installed serif CJK face.
void useSimplifiedChineseFonts();
