#include "chinesefonts.h"
#include "standinfont.h"

#include <QApplication>
#include <QFont>
#include <QtTest>

// The window's faces: Windows's own Chinese faces on Windows, Noto's CJK faces on Debian, even
// where the other system's faces are installed too. Windows's faces are stand-ins of this run's own.
class ChineseFontsTest : public QObject
{
    Q_OBJECT
private slots:
    void systemsOwnFaces();
};

void ChineseFontsTest::systemsOwnFaces()
{
    for (const QString &family : {QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")})
        QVERIFY(addStandInFont(family) >= 0);
#ifdef Q_OS_WIN
    const QString sans = QStringLiteral("Microsoft YaHei");
    const QString song = QStringLiteral("SimSun");
#else
    const QString sans = QStringLiteral("Noto Sans CJK SC");
    const QString song = QStringLiteral("Noto Serif CJK SC");
#endif
    useSimplifiedChineseFonts();
    QCOMPARE(QApplication::font().families(), QStringList{sans});
    // The forms ask for the Song face by its Chinese name; Qt keeps substitutes in lower case.
    QCOMPARE(QFont::substitute(QStringLiteral("宋体")), song.toLower());
}

QTEST_MAIN(ChineseFontsTest)
#include "tst_chinesefonts.moc"
