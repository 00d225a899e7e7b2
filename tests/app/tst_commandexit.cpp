#include "commandexit.h"
#include "exitcode.h"

#include <QtTest>

// How a run below the program ended, as the exit code a script reads: one number per meaning,
// whichever mode it was.
class CommandExitTest : public QObject
{
    Q_OBJECT
private slots:
    void report_data();
    void report();
    void replay_data();
    void replay();
    void import_data();
    void import();
};

void CommandExitTest::report_data()
{
    QTest::addColumn<ReportOutcome::End>("end");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("written") << ReportOutcome::End::Written << ExitCode::done;
    QTest::newRow("no such pump") << ReportOutcome::End::UnknownPump << ExitCode::unknownPump;
    QTest::newRow("database unusable") << ReportOutcome::End::UnusableDatabase << ExitCode::unusableDatabase;
    QTest::newRow("file kept or unwritable") << ReportOutcome::End::Unwritable << ExitCode::unwritable;
}

void CommandExitTest::report()
{
    QFETCH(ReportOutcome::End, end);
    QTEST(CommandExit::of(end), "exitCode");
}

void CommandExitTest::replay_data()
{
    QTest::addColumn<ReplayCommandOutcome::End>("end");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("saved") << ReplayCommandOutcome::End::Saved << ExitCode::done;
    QTest::newRow("capture unreadable") << ReplayCommandOutcome::End::Unreadable << ExitCode::unreadable;
    QTest::newRow("database unusable") << ReplayCommandOutcome::End::UnusableDatabase << ExitCode::unusableDatabase;
    QTest::newRow("kinds missing") << ReplayCommandOutcome::End::Incomplete << ExitCode::incomplete;
    QTest::newRow("answer needed") << ReplayCommandOutcome::End::NeedsAnswer << ExitCode::needsAnswer;
    QTest::newRow("save refused") << ReplayCommandOutcome::End::SaveFailed << ExitCode::saveFailed;
}

void CommandExitTest::replay()
{
    QFETCH(ReplayCommandOutcome::End, end);
    QTEST(CommandExit::of(end), "exitCode");
}

void CommandExitTest::import_data()
{
    QTest::addColumn<ImportCommandOutcome::End>("end");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("imported") << ImportCommandOutcome::End::Imported << ExitCode::done;
    QTest::newRow("file unreadable") << ImportCommandOutcome::End::Unreadable << ExitCode::unreadable;
    QTest::newRow("database unusable") << ImportCommandOutcome::End::UnusableDatabase << ExitCode::unusableDatabase;
    QTest::newRow("save refused") << ImportCommandOutcome::End::SaveFailed << ExitCode::saveFailed;
    QTest::newRow("content left out") << ImportCommandOutcome::End::ContentRefused << ExitCode::contentRefused;
}

void CommandExitTest::import()
{
    QFETCH(ImportCommandOutcome::End, end);
    QTEST(CommandExit::of(end), "exitCode");
}

QTEST_APPLESS_MAIN(CommandExitTest)
#include "tst_commandexit.moc"
