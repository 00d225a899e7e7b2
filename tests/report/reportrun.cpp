#include "reportrun.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace ReportRun {

static Result run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Result result;
    // False on a failed start as well as after 120 seconds. The caller then gets the default exit
    // code -1 and empty texts, and the QProcess destructor kills a process that is still running.
    if (!process.waitForFinished(120000))
        return result;
    // exitCode() means something only after a normal exit, so a crash is reported as -1 too.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

Result program(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("HOME"), homeFolder());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homeFolder() + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homeFolder() + QStringLiteral("/.config"));
    return run(QStringLiteral(PUMPDOWNLOAD_PATH), arguments, environment);
}

QString homeFolder()
{
    // Worked out at each call, so the path follows the current directory if a test changes it.
    return QDir::current().filePath(QStringLiteral("home"));
}

QString dataFolder()
{
    return homeFolder() + QStringLiteral("/.local/share/PumpDownload/pumpdownload");
}

Result tool(const QString &name, const QStringList &arguments)
{
    return run(name, arguments, QProcessEnvironment::systemEnvironment());
}

int pageCount(const QString &pdf)
{
    // With MultilineOption, ^ and $ match at each line's ends; the Pages line stands in the middle
    // of pdfinfo's output.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(tool(QStringLiteral("pdfinfo"), {pdf}).out);
    // -1 also stands for a PDF that could not be read, so it can't be mistaken for a page count.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pageText(const QString &pdf, int page)
{
    const QString number = QString::number(page);
    // The same number as first and last page limits the output to one page; the closing "-" sends
    // the text to standard output, where run() collects it.
    return tool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                                              number, pdf, QStringLiteral("-")})
        .out;
}

QJsonArray workbook(const QString &path, QString *problem)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(READWORKBOOK_SCRIPT), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *problem = QString::fromUtf8(python.readAllStandardError());
        if (problem->contains(QLatin1String("No module named 'openpyxl'")))
            *problem = QStringLiteral("python3-openpyxl is not installed (scripts/setup.sh installs it)");
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QList<QStringList> csvRows(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside a quoted field is one quote: "a""b" is read as a"b. The
            // second one is skipped here, or it would end the field.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            // A lone carriage return or line feed lands here and stays in the field; only the pair
            // ends a row.
            field += c;
        }
    }
    // Keeps a last row that has no line break after it. A text ending in a line break leaves both
    // empty, so no blank row is added.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace ReportRun
