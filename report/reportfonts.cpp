#include "reportfonts.h"

#include <QStringList>

QFont reportFont(int size, bool bold)
{
    QStringList families;
#ifdef Q_OS_WIN
    families << QStringLiteral("Microsoft YaHei") << QStringLiteral("SimSun");
#endif
    families << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("WenQuanYi Zen Hei");
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(size);
    font.setBold(bold);
    // Hinting is for screens; on paper it only shifts glyphs.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
