#include "copycommand.h"
#include "exitcode.h"

#include "databaseurl.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "storecopy.h"
#include "terminaltext.h"

#include <QTextStream>

int runCopyCommand(const QString &urlText, const QString &from)
{
    QTextStream err(stderr);
    const DatabaseUrlParse parsed = parseDatabaseUrl(urlText);
    if (!parsed.ok) {
        err << parsed.error << Qt::endl;
        return ExitCode::usage;
    }
    if (parsed.url.backend != DatabaseUrl::Backend::Server) {
        err << QStringLiteral("--copy-to 需要服务器地址，例如 postgresql://用户@主机:端口/数据库") << Qt::endl;
        return ExitCode::usage;
    }
    PumpDatabase db(std::make_shared<PumpStore>(parsed.url));
    db.open();
    const StoreCopy::Outcome outcome = StoreCopy::copyFile(from, db);
    QTextStream out(stdout);
    // After a failure part way, what was committed so far is still said.
    if (outcome.counted || !outcome.copiedPumps.isEmpty() || !outcome.pumpsAlreadyThere.isEmpty())
        for (const QString &line : StoreCopy::describe(outcome))
            out << TerminalText::escaped(line, TerminalText::LineBreaks::Kept) << Qt::endl;
    if (outcome.ok)
        return ExitCode::done;
    err << TerminalText::escaped(outcome.error, TerminalText::LineBreaks::Kept) << Qt::endl;
    if (outcome.counted && outcome.countsMatch())
        return ExitCode::contentRefused;
    return outcome.counted ? ExitCode::countsDiffer : ExitCode::unusableDatabase;
}
