/*
 * Installs Qt's zh_CN translation; the application owns the translator, and one that fails to load
 * is deleted at once.
 */
#include "qtchinesetexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void useChineseQtTexts(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
