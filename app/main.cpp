#include "chinesefonts.h"
#include "commandline.h"
#include "databasechoice.h"
#include "mainwindow.h"
#include "qtchinesetexts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    preferHeadlessPlatformForCommandLine(argc, argv);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PUMP_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("PumpDownload"));
    QCoreApplication::setApplicationName(QStringLiteral("pumpdownload"));
    useSimplifiedChineseFonts();
    useChineseQtTexts(app);
    CommandLine commandLine;
    if (const std::optional<int> exitCode = commandLine.run(app))
        return *exitCode;
    setAsideAccessDatabase(userDataFolder());
    MainWindow window;
    window.showMaximized();
    return app.exec();
}
