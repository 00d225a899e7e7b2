#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

// Runs the program and the PDF tools the way a clinic's batch job or a reader would.
namespace ReportRun {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

// pumpdownload with the arguments in the working directory, with no display and no platform
// chosen, so the program has to pick one itself. Its user folders (data, settings) are
// homeFolder() under the working directory, never the tester's own.
Result program(const QStringList &arguments);
// The home the program runs with; its data folder is dataFolder().
QString homeFolder();
QString dataFolder();
// A poppler tool (pdfinfo, pdftotext, pdffonts, pdftoppm) on a file.
Result tool(const QString &name, const QStringList &arguments);

int pageCount(const QString &pdf);
// The text of one page (1-based) in content order: what a reader searching or copying gets.
QString pageText(const QString &pdf, int page);

// A workbook as an independent reader sees it (readworkbook.py): its sheets as JSON; empty, and
// problem says why, when it cannot be read.
QJsonArray workbook(const QString &path, QString *problem);

// The fields of an RFC 4180 text, row by row.
QList<QStringList> csvRows(const QString &text);

} // namespace ReportRun
