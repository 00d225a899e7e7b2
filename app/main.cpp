#include "chinesefonts.h"
#include "commandline.h"
#include "databasechoice.h"
#include "mainwindow.h"
#include "qtchinesetexts.h"
#include "runtimefolder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    preferHeadlessPlatformForCommandLine(argc, argv);
    provideRuntimeFolder();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PUMP_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("PumpDownload"));
    // The window's class on X11 and its id elsewhere, so a task bar finds the desktop entry.
    QCoreApplication::setApplicationName(QStringLiteral("pumpdownload"));
    QGuiApplication::setDesktopFileName(QStringLiteral("local.pumpdownload.PumpDownload"));
    useSimplifiedChineseFonts();
    useChineseQtTexts(app);
    CommandLine commandLine;
    if (const std::optional<int> exitCode = commandLine.run(app))
        return *exitCode;
    // The one store of the window's run, for its life; on a server the window shows first.
    MainWindow window(setAsideAccessDatabase(commandLine.store(), userDataFolder()), nullptr,
                      MainWindow::StoreLoad::AfterShown);
    window.showMaximized();
    return app.exec();
}
