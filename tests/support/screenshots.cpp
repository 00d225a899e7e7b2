#include "screenshots.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

Screenshots::Screenshots(const QString &folder) : m_folder(folder)
{
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
}

QString Screenshots::take(const QString &step)
{
    // Painting is posted and the X server draws after the flush: let both happen.
    QTest::qWait(300);
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1-%2.png").arg(m_next++, 2, 10, QLatin1Char('0')).arg(step));
    if (!QGuiApplication::primaryScreen()->grabWindow(0).save(path, "PNG"))
        return {};
    qInfo("screenshot %s", qPrintable(path));
    return path;
}
