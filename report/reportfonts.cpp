#include "reportfonts.h"

#include <QStringList>

QFont reportFont(int size, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("WenQuanYi Zen Hei")});
    font.setPixelSize(size);
    font.setBold(bold);
    // Hinting is for screens; on paper it only shifts glyphs.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
