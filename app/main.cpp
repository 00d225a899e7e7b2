/*
 * Starts the program: the platform is chosen before the application object, names, fonts and texts
 * are set next, and then the command line either finishes the run or lets the window open.
 */
#include "chinesefonts.h"
#include "commandline.h"
#include "mainwindow.h"
#include "qtchinesetexts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    preferOffscreenForCommandLine(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PUMP_VERSION));
    // Settings (the database, the last port) need an organisation to be written reliably.
    QCoreApplication::setOrganizationName(QStringLiteral("pumpdownload"));
    useSimplifiedChineseFonts();
    useChineseQtTexts(app);
    CommandLine commandLine;
    if (const std::optional<int> exitCode = commandLine.run(app))
        return *exitCode;
    MainWindow window;
    window.showMaximized();
    return app.exec();
}
