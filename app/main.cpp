#include "chinesefonts.h"
#include "mainwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    useSimplifiedChineseFonts();
    MainWindow window;
    window.showMaximized();
    return app.exec();
}
