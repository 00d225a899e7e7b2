// pumpshot OUTPUT.png [FOLDER]: fills FOLDER/db.mdb (default: a temporary folder) with two
// realistic pumps and writes a picture of the main window at 1280 x 800 showing the first.
// Headless unless QT_QPA_PLATFORM names a platform (scripts/draw-main-window.sh uses xcb).

#include "chinesefonts.h"
#include "mainwindow.h"
#include "pumpdatabase.h"
#include "samplepumps.h"
#include "pumpstore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

static int fail(const QString &message)
{
    QTextStream(stderr) << "pumpshot: " << message << Qt::endl;
    return 1;
}

static void settle()
{
    // Layout requests are posted; each pass can post more for nested layouts.
    for (int pass = 0; pass < 5; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3)
        return fail(QStringLiteral("usage: pumpshot OUTPUT.png [FOLDER]"));
    useSimplifiedChineseFonts();

    const QString output = QFileInfo(args.at(1)).absoluteFilePath();
    QTemporaryDir temporary;
    const QString folder = args.size() == 3 ? args.at(2) : temporary.path();
    if (!QDir().mkpath(folder) || !QDir::setCurrent(folder))
        return fail(QStringLiteral("cannot use folder %1").arg(folder));

    // The folder's db.mdb, as the program's own default.
    const auto store = std::make_shared<PumpStore>();
    {
        PumpDatabase db(store);
        db.open();
        for (int seed = 1; seed <= 2; ++seed)
            if (storeSamplePump(db, seed).isEmpty())
                return fail(QStringLiteral("saving a sample pump failed: %1").arg(db.lastError()));
    }

    MainWindow window(store);
    window.resize(1280, 800);
    window.show();
    settle();
    if (!window.grab().save(output, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(output));
    QTextStream(stdout) << output << Qt::endl;
    return 0;
}
