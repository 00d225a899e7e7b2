#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <memory>
#include <optional>

class PumpStore;

class QCoreApplication;

// Whether the arguments (those after the program's name) ask for a run that shows no window: a
// report, a replay, a copy, --help, --version or a mistyped option. --database with its address
// alone still opens the main window; a platform chosen with -platform is left as chosen.
bool runsWithoutWindow(const QStringList &arguments);

// Runs that show no window need no display: for them, when no platform was chosen, a platform
// that opens none is used. Call before the application object is created.
void preferHeadlessPlatformForCommandLine(int argc, char *argv[]);

// The platform for runs without a window: Qt's offscreen one on Linux; on Windows the windows
// platform, which opens no window unless asked and is the only one there that finds the fonts.
QByteArray headlessPlatform();

// Windows: a window program has no console of its own; a run from a command prompt writes to the
// prompt's console when its output is not redirected. Elsewhere nothing to do.
void attachParentConsole();

// The program's options. A new option is one more member, added to the parser in the constructor
// and acted on in run().
class CommandLine
{
public:
    CommandLine();

    // Handles --help, --version, mistakes and report runs; an exit code when the program is done,
    // nothing when the window is to be shown.
    std::optional<int> run(const QCoreApplication &app);
    // The store run() chose, for the window.
    std::shared_ptr<PumpStore> store() const;

private:
    std::optional<int> runReport();
    // Whether any option of a report run is given.
    bool reportAsked() const;
    std::optional<int> runReplay(const QStringList &arguments);
    std::optional<int> runCopy();
    int runCreateTables();
    int runImport();

    // Chooses the store from --database and the settings; the reason when unusable.
    QString choose();

    QCommandLineParser m_parser;
    QCommandLineOption m_report;
    QCommandLineOption m_pdf;
    QCommandLineOption m_csv;
    QCommandLineOption m_xlsx;
    QCommandLineOption m_fhir;
    QCommandLineOption m_nightscout;
    QCommandLineOption m_tidepool;
    QCommandLineOption m_overwrite;
    QCommandLineOption m_database;
    QCommandLineOption m_replay;
    QCommandLineOption m_user;
    QCommandLineOption m_rename;
    QCommandLineOption m_copyTo;
    QCommandLineOption m_from;
    QCommandLineOption m_createTables;
    QCommandLineOption m_since;
    QCommandLineOption m_until;
    QCommandLineOption m_importMdb;
    std::shared_ptr<PumpStore> m_store;
};
