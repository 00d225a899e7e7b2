#include "commandline.h"
#include "exitcode.h"

#include "commandexit.h"
#include "copycommand.h"
#include "importcommand.h"
#include "databasechoice.h"
#include "logtables.h"
#include "pumpdatabase.h"
#include "pumpstore.h"
#include "rangerequest.h"
#include "replaycommand.h"
#include "reportcommand.h"
#include "terminaltext.h"
#include "username.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

// Scans by hand, as the answer is needed before the application object exists. With --database
// sqlite:a.db the address is skipped and the result stays false; adding --report 123 makes it
// true.
bool runsWithoutWindow(const QStringList &arguments)
{
    // The program's options are long ones (and -h, -v); Qt's own, such as -platform or -style,
    // have a single dash and leave the window to be shown.
    const QString database = QStringLiteral("--database");
    bool windowless = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform"))
            return false;
        // With no address after it, --database falls through to the general test below and counts
        // as windowless, so the parser's complaint needs no display.
        if (argument == database && i + 1 < arguments.size()) {
            ++i; // its address, whatever it looks like
            continue;
        }
        if (argument.startsWith(database + QLatin1Char('=')))
            continue;
        // Once true it stays true, but the loop goes on, as a later -platform still overrides it.
        windowless = windowless || argument.startsWith(QLatin1String("--")) || argument == QLatin1String("-h")
                     || argument == QLatin1String("-v") || argument == QLatin1String("-?");
    }
    return windowless;
}

QByteArray headlessPlatform()
{
#ifdef Q_OS_WIN
    return QByteArrayLiteral("windows");
#else
    return QByteArrayLiteral("offscreen");
#endif
}

void preferHeadlessPlatformForCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (!runsWithoutWindow(arguments))
        return;
    attachParentConsole();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", headlessPlatform());
}

void attachParentConsole()
{
#ifdef Q_OS_WIN
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    // Redirected output (a file, a pipe) is already in place and stays as it is.
    if (!unset(STD_OUTPUT_HANDLE) && !unset(STD_ERROR_HANDLE))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (unset(STD_OUTPUT_HANDLE))
        std::freopen("CONOUT$", "w", stdout);
    if (unset(STD_ERROR_HANDLE))
        std::freopen("CONOUT$", "w", stderr);
#endif
}

static int complain(const QString &message, int exitCode)
{
    QTextStream(stderr) << TerminalText::escaped(message, TerminalText::LineBreaks::Kept) << Qt::endl;
    return exitCode;
}

CommandLine::CommandLine()
    : m_report(QStringLiteral("report"), QStringLiteral("不打开窗口，输出机身码为 <机身码> 的泵的报告或表格。"),
               QStringLiteral("机身码")),
      m_pdf(QStringLiteral("pdf"), QStringLiteral("把报告写成 PDF 文件 <文件>（与 --report 同用）。"), QStringLiteral("文件")),
      m_csv(QStringLiteral("csv"), QStringLiteral("把各表写成 CSV 文件，放入文件夹 <文件夹>（与 --report 同用）。"),
            QStringLiteral("文件夹")),
      m_xlsx(QStringLiteral("xlsx"),
             QStringLiteral("把各表和概览写成一个表格文件 <文件>（.xlsx，与 --report 同用）。"), QStringLiteral("文件")),
      m_fhir(QStringLiteral("fhir"), QStringLiteral("把范围内的记录写成 FHIR R4 Bundle 文件 <文件>（JSON，与 --report 同用）。"),
             QStringLiteral("文件")),
      m_nightscout(QStringLiteral("nightscout"),
                   QStringLiteral("把范围内的记录写成 Nightscout 的 treatments.json 和 profile.json，放入文件夹 <文件夹>"
                                  "（与 --report 同用）。"),
                   QStringLiteral("文件夹")),
      m_tidepool(QStringLiteral("tidepool"),
                 QStringLiteral("把范围内的记录写成 Tidepool 数据文件 <文件>（JSON，与 --report 同用）。"), QStringLiteral("文件")),
      m_overwrite(QStringLiteral("overwrite"),
                  QStringLiteral("覆盖已存在的文件；与 --replay 同用时写作 --overwrite yes（覆盖已存泵的记录）"
                                 "或 --overwrite no（保留已有记录，补充新记录）。")),
      m_database(QStringLiteral("database"),
                 QStringLiteral("使用数据库 <地址>：postgresql://用户@主机:端口/数据库 或 sqlite:文件路径（地址中不写密码）。"
                                "未给出时依次使用环境变量 PUMP_DATABASE、已保存的设置、当前文件夹中的 db.mdb（如有），"
                                "否则使用用户数据文件夹 %1 中的 db.mdb。")
                     .arg(userDataFolder()),
                 QStringLiteral("地址")),
      m_replay(QStringLiteral("replay"),
               QStringLiteral("不打开窗口，把采集文件 <文件>（串口收到的原始字节）当作一次下载保存到数据库。"),
               QStringLiteral("文件")),
      m_user(QStringLiteral("user"), QStringLiteral("与 --replay 同用：使用者姓名，如同在下载窗口中填写。"),
             QStringLiteral("姓名")),
      m_rename(QStringLiteral("rename"),
               QStringLiteral("与 --replay --user 同用：已存泵登记的使用者姓名与 --user 不同时，改为 --user 的姓名；"
                              "不加时不保存。")),
      m_copyTo(QStringLiteral("copy-to"),
               QStringLiteral("不打开窗口，把本机数据库文件中的泵和日志复制到服务器 <地址>（postgresql://用户@主机:端口/数据库，"
                              "不写密码）。服务器上已有的泵保持原样；再次运行不会重复复制。"),
               QStringLiteral("地址")),
      m_from(QStringLiteral("from"),
             QStringLiteral("要复制的数据库文件（与 --copy-to 同用；默认为当前文件夹中的 db.mdb，没有时为用户数据文件夹中的 db.mdb）。"),
             QStringLiteral("文件")),
      m_createTables(QStringLiteral("create-tables"),
                     QStringLiteral("不打开窗口，在数据库中建立缺少的数据表和索引（用于新建数据库或服务器），已有的表和记录保持原样。")),
      m_since(QStringLiteral("since"),
              QStringLiteral("与 --report --pdf、--xlsx、--fhir、--nightscout 或 --tidepool 同用：范围的第一天（如 2025-01-01；不写时从泵的第一条记录起）。"
                             "--since 与 --until 都不写时为最近14天。"),
              QStringLiteral("日期")),
      m_until(QStringLiteral("until"),
              QStringLiteral("与 --report --pdf、--xlsx、--fhir、--nightscout 或 --tidepool 同用：范围的最后一天（如 2025-01-31；不写时到泵的最后一条记录）。"),
              QStringLiteral("日期")),
      m_importMdb(QStringLiteral("import-mdb"),
                  QStringLiteral("不打开窗口，把旧版程序的 Access 数据库文件 <文件>（.mdb 或 .accdb）中的泵导入数据库。"
                                 "已存的泵只补充尚无的记录，不替换、不删除；Access 文件不作任何改动；再次导入不会重复。"),
                  QStringLiteral("文件"))
{
    m_parser.setApplicationDescription(QStringLiteral("胰岛素泵数据下载软件。不带选项时打开主窗口。默认数据库为当前文件夹中的 db.mdb（如有），"
                                                      "否则为用户数据文件夹 %1 中的 db.mdb。")
                                           .arg(userDataFolder()));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOptions({m_report, m_pdf, m_csv, m_xlsx, m_fhir, m_nightscout, m_tidepool, m_overwrite, m_database, m_replay, m_user,
                         m_rename, m_copyTo, m_from, m_createTables, m_since, m_until, m_importMdb});
}

std::optional<int> CommandLine::run(const QCoreApplication &app)
{
    if (!m_parser.parse(app.arguments()))
        return complain(m_parser.errorText(), ExitCode::usage);
    // Printed here rather than by the parser, which ends the process without letting the
    // application object go.
    if (m_parser.isSet(QStringLiteral("help"))) {
        std::fputs(qUtf8Printable(m_parser.helpText()), stdout);
        return ExitCode::done;
    }
    if (m_parser.isSet(QStringLiteral("version"))) {
        std::fputs(qUtf8Printable(QStringLiteral("%1 %2\n").arg(app.applicationName(), app.applicationVersion())), stdout);
        return ExitCode::done;
    }
    if (m_parser.isSet(m_replay) || m_parser.isSet(m_user) || m_parser.isSet(m_rename))
        return runReplay(app.arguments());
    if (!m_parser.positionalArguments().isEmpty())
        return complain(QStringLiteral("无法识别的参数：%1").arg(m_parser.positionalArguments().join(QLatin1Char(' '))),
                        ExitCode::usage);
    if (m_parser.isSet(m_copyTo) || m_parser.isSet(m_from))
        return runCopy();
    if (const QString problem = choose(); !problem.isEmpty())
        return complain(problem, ExitCode::usage);
    const bool reportToo = reportAsked();
    if (m_parser.isSet(m_importMdb))
        return runImport();
    if (m_parser.isSet(m_createTables) && (reportToo || m_parser.isSet(m_overwrite)))
        return complain(QStringLiteral("用法：pumpdownload --create-tables [--database 地址]"), ExitCode::usage);
    if (m_parser.isSet(m_createTables))
        return runCreateTables();
    if (reportToo)
        return runReport();
    return std::nullopt;
}

std::shared_ptr<PumpStore> CommandLine::store() const
{
    return m_store;
}

QString CommandLine::choose()
{
    ChosenDatabase chosen = chooseDatabase(m_parser.value(m_database));
    m_store = std::move(chosen.store);
    return chosen.problem;
}

bool CommandLine::reportAsked() const
{
    return m_parser.isSet(m_report) || m_parser.isSet(m_pdf) || m_parser.isSet(m_csv) || m_parser.isSet(m_xlsx)
           || m_parser.isSet(m_fhir) || m_parser.isSet(m_nightscout) || m_parser.isSet(m_tidepool) || m_parser.isSet(m_since) || m_parser.isSet(m_until);
}

std::optional<int> CommandLine::runReport()
{
    // The CSV files hold every record as stored; the report, the workbook's 概览 and the exchange
    // formats have a range.
    const bool rangeGiven = m_parser.isSet(m_since) || m_parser.isSet(m_until);
    const int outputs = int(m_parser.isSet(m_pdf)) + int(m_parser.isSet(m_csv)) + int(m_parser.isSet(m_xlsx))
                        + int(m_parser.isSet(m_fhir)) + int(m_parser.isSet(m_nightscout)) + int(m_parser.isSet(m_tidepool));
    if (!m_parser.isSet(m_report) || outputs != 1 || (rangeGiven && m_parser.isSet(m_csv)))
        return complain(QStringLiteral("用法：pumpdownload --report 机身码 --pdf 文件 [--since 日期] [--until 日期]  或  "
                                       "pumpdownload --report 机身码 --csv 文件夹  或  "
                                       "pumpdownload --report 机身码 --xlsx 文件 [--since 日期] [--until 日期]  或  "
                                       "pumpdownload --report 机身码 --fhir 文件 | --nightscout 文件夹 | --tidepool 文件 "
                                       "[--since 日期] [--until 日期]"),
                        ExitCode::usage);
    const auto given = [this](const QCommandLineOption &option) {
        return m_parser.isSet(option) ? std::optional<QString>(m_parser.value(option)) : std::nullopt;
    };
    const ParsedRange range = parseRangeTexts(given(m_since), given(m_until));
    if (!range.problem.isEmpty())
        return complain(range.problem, ExitCode::usage);
    const ReportRequest request{m_parser.value(m_report), m_parser.value(m_pdf), m_parser.value(m_csv),
                                m_parser.value(m_xlsx), m_parser.isSet(m_overwrite), range.request,
                                m_parser.value(m_fhir), m_parser.value(m_nightscout), m_parser.value(m_tidepool)};
    const ReportOutcome outcome = runReportRequest(m_store->url(), request);
    if (outcome.end != ReportOutcome::End::Written)
        return complain(outcome.message, CommandExit::of(outcome.end));
    // What an exchange export left out is said on success too.
    if (!outcome.summary.isEmpty())
        QTextStream(stdout) << outcome.summary << Qt::endl;
    return ExitCode::done;
}

int CommandLine::runCreateTables()
{
    // Opening the store for writing creates what is missing; the log tables are checked too,
    // as a role that may not create them is otherwise let through without them.
    PumpDatabase db(m_store);
    if (const QString problem = db.unusableReason(); !problem.isEmpty())
        return complain(problem, ExitCode::unusableDatabase);
    for (const QString &table : LogTables::all())
        if (!db.requireTable(table))
            return complain(db.lastError(), ExitCode::unusableDatabase);
    QTextStream(stdout) << QStringLiteral("数据表已就绪") << Qt::endl;
    return ExitCode::done;
}

int CommandLine::runImport()
{
    if (reportAsked() || m_parser.isSet(m_createTables) || m_parser.isSet(m_overwrite))
        return complain(QStringLiteral("用法：pumpdownload --import-mdb 文件 [--database 地址]"), ExitCode::usage);
    const ImportCommandOutcome outcome = runImportCommand(m_store, m_parser.value(m_importMdb));
    if (outcome.end != ImportCommandOutcome::End::Imported)
        return complain(outcome.message, CommandExit::of(outcome.end));
    QTextStream(stdout) << outcome.message << Qt::endl;
    return ExitCode::done;
}

std::optional<int> CommandLine::runReplay(const QStringList &arguments)
{
    const QString usage = QStringLiteral("用法：pumpdownload --replay 文件 [--user 姓名 [--rename]] [--overwrite yes|no]");
    if (!m_parser.isSet(m_replay) || reportAsked() || m_parser.isSet(m_copyTo) || m_parser.isSet(m_from))
        return complain(usage, ExitCode::usage);
    const UserName::Check name = UserName::check(m_parser.value(m_user), QStringLiteral("--user 的姓名"));
    if (!name.problem.isEmpty())
        return complain(name.problem, ExitCode::usage);
    ReplayRequest request{m_parser.value(m_replay), name.name, std::nullopt, m_parser.isSet(m_rename)};
    // For a report --overwrite is a switch; a replay's answer is the word that follows it.
    QStringList expected;
    if (m_parser.isSet(m_overwrite)) {
        const QString word = arguments.value(arguments.indexOf(QStringLiteral("--overwrite")) + 1);
        request.storedAnswer = storedAnswerOf(word);
        if (!request.storedAnswer)
            return complain(usage, ExitCode::usage);
        expected << word;
    }
    if (m_parser.positionalArguments() != expected)
        return complain(usage, ExitCode::usage);
    if (const QString problem = choose(); !problem.isEmpty())
        return complain(problem, ExitCode::usage);
    const ReplayCommandOutcome outcome = runReplayRequest(m_store, request);
    if (outcome.end != ReplayCommandOutcome::End::Saved)
        return complain(outcome.message, CommandExit::of(outcome.end));
    QTextStream(stdout) << TerminalText::escaped(outcome.message, TerminalText::LineBreaks::Kept) << Qt::endl;
    return ExitCode::done;
}

std::optional<int> CommandLine::runCopy()
{
    const bool reportToo = reportAsked();
    // --database is refused because --copy-to already names the target and --from the source.
    if (!m_parser.isSet(m_copyTo) || reportToo || m_parser.isSet(m_database))
        return complain(QStringLiteral("用法：pumpdownload --copy-to postgresql://用户@主机:端口/数据库 [--from 文件]"),
                        ExitCode::usage);
    // Without --from the source is the default file; PUMP_DATABASE and the saved setting are not
    // consulted for it.
    return runCopyCommand(m_parser.value(m_copyTo),
                          m_parser.isSet(m_from) ? m_parser.value(m_from) : defaultDatabaseFileHere());
}
