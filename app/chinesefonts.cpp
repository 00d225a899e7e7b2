#include "chinesefonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void useSimplifiedChineseFonts()
{
    const QStringList families = QFontDatabase::families();
#ifdef Q_OS_WIN
    // Windows's own Simplified Chinese faces; SimSun is the Song face itself.
    const QString sans = QStringLiteral("Microsoft YaHei");
    const QString serif = QStringLiteral("SimSun");
#else
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString serif = QStringLiteral("Noto Serif CJK SC");
#endif
    if (families.contains(sans)) {
        QFont font = QApplication::font();
        font.setFamilies({sans});
        QApplication::setFont(font);
    }
    if (families.contains(serif))
        QFont::insertSubstitution(QStringLiteral("宋体"), serif);
    else if (families.contains(sans))
        QFont::insertSubstitution(QStringLiteral("宋体"), sans);
}
